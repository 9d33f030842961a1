#pragma once
// The setup hook: finds or creates the database file and registers the open store as DbState.

#include <filesystem>
#include <string_view>

#include "shell/app_handle.h"

namespace corvantis::app {

inline constexpr std::string_view kDatabaseFile = "velmora.db";
inline constexpr std::string_view kNoticePrefix = "⚠ No existe la base de datos, creando nueva en ";

// A fatal start-up failure: "`text`: `diagnostic`" (or just the text) on standard error, then the
// process ends with status 101.
[[noreturn]] void fatal_startup(std::string_view text, std::string_view diagnostic = {});

// The folder the database lives in: the application's data folder, "." when it cannot be resolved.
std::filesystem::path database_folder(const shell::AppHandle& app);

// Called once by the shell after the window "main" exists. Every failure ends the process.
void setup_database(shell::AppHandle& app);

}  // namespace corvantis::app
