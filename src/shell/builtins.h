#pragma once
// The shell's built-in commands ("plugin:NAME|COMMAND"). Whether a page may call one is the
// grant's decision, made before these run.

#include <nlohmann/json.hpp>
#include <string>

#include "shell/shell_impl.h"

namespace corvantis::shell {

// Runs the built-in `name` for `window`; "Command NAME not found" for a name the shell lacks.
CommandReply run_builtin(Application::Impl& app, WindowState& window, const std::string& name,
                         const nlohmann::json& args);

}  // namespace corvantis::shell
