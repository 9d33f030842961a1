#pragma once
// The generated application context and the thread body that builds it.

#include <optional>

#include "shell/context.h"

namespace corvantis::app {

inline constexpr const char* kIdentifier = "com.brellik.velmorascope";

// The whole fixed configuration. No value when one of its fixed texts fails to parse (the
// failure has been reported on standard error).
std::optional<shell::AppContext> build_app_context();

// Body of the context-creation thread: calls build_app_context and hands its result back.
std::optional<shell::AppContext> run_context_builder();

// The grant of the window "main": the built-in commands of the default permission sets.
std::optional<shell::AccessControl> build_access_control();

}  // namespace corvantis::app
