#pragma once
// The program's command dispatcher: the eighteen named commands the page calls.

#include <optional>
#include <span>
#include <string_view>

#include "shell/ipc/ipc.h"
#include "shell/ipc/state_registry.h"

namespace corvantis::commands {

// The command names, in registration order.
std::span<const std::string_view> command_names();

// No value when the name is none of the eighteen (the shell answers "Command {name} not found").
std::optional<shell::CommandReply> dispatch_command(const shell::StateRegistry& registry,
                                                    const shell::PageCommand& command);

}  // namespace corvantis::commands
