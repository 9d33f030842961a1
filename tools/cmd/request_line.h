#pragma once
// One request of the headless hosts: {"cmd": NAME, "args": VALUE} (or {"cmd": NAME, "bytes":
// [...]} for a raw-bytes call) in, one answer line out.

#include <optional>
#include <string>
#include <string_view>

#include "shell/ipc/ipc.h"
#include "shell/ipc/state_registry.h"

namespace corvantis::tools {

// Deepest nesting of arrays and objects a request line may carry; deeper lines are no request.
inline constexpr std::size_t kMaxRequestDepth = shell::kMaxMessageDepth;

// The page command a line asks for, or nothing when the line is not such an object.
std::optional<shell::PageCommand> parse_request(std::string_view line);

// `{"ok":REPLY}` or `{"err":"TEXT"}`, without a line feed.
std::string answer_line(const shell::CommandReply& reply);

// Opens the database at `path` and registers the command state. False once the failure is
// reported on standard error (the host then ends with status 101).
bool open_command_state(shell::StateRegistry& registry, const std::string& path);

// Runs one request line through the program's dispatcher and gives the answer line. A headless
// caller is no window, so the grant allows it none of the shell's built-in commands.
std::string answer_request(const shell::StateRegistry& registry, std::string_view line);

}  // namespace corvantis::tools
