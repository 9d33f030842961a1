/*
 * Startup support: fatal_startup reports a failure and ends the process, and setup_database
 * resolves the data folder, creates it and an empty database file when missing, opens the store
 * and registers the connection as command state. Every failing step goes through fatal_startup, so
 * the state is registered only when all of them succeed.
 */
#include "app/setup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/state.h"
#include "db/database.h"
#include "platform/platform.h"

namespace corvantis::app {

namespace {

// Writes the whole text or nothing useful; a stream the process lacks drops it silently.
void write_stream(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void fatal_startup(std::string_view text, std::string_view diagnostic) {
  std::string report(text);
  if (!diagnostic.empty()) report.append(": ").append(diagnostic);
  report += '\n';
  // Text already buffered on standard output, such as the missing-database notice, comes out
  // before the error line on standard error.
  std::fflush(stdout);
  write_stream(stderr, report);
  // _Exit ends at once, running no exit handlers or static destructors.
  std::_Exit(101);
}

std::filesystem::path database_folder(const shell::AppHandle& app) {
  auto dir = app.path().app_data_dir();
  if (auto* path = std::get_if<std::filesystem::path>(&dir)) return *path;
  return ".";  // no data folder: the current directory, and nothing is reported
}

void setup_database(shell::AppHandle& app) {
  const std::filesystem::path folder = database_folder(app);
  if (!platform::path_exists(folder)) {
    if (auto error = platform::create_dir_all(folder)) {
      fatal_startup("No se pudo crear el directorio para la base de datos", error->message);
    }
  }

  const std::filesystem::path db_path = folder / kDatabaseFile;
  if (!platform::path_exists(db_path)) {
    std::string notice(kNoticePrefix);
    notice += platform::quoted_path(db_path.native());
    notice += '\n';
    write_stream(stdout, notice);
    if (auto error = platform::create_file(db_path)) {
      fatal_startup("No se pudo crear el archivo DB", error->message);
    }
  }

  // db::init_database takes the path as text, so its native bytes must be valid UTF-8.
  const std::string& text = db_path.native();
  if (!platform::is_utf8(text)) {
    fatal_startup("a required value was missing: the database path is not valid UTF-8");
  }

  auto connection = db::init_database(text);
  if (!connection) fatal_startup("Failed to initialize database", connection.error().diagnostic());

  // The connection moves into the shell state; nothing here keeps a handle to it.
  commands::register_command_state(app.state(), std::move(connection).value());
}

}  // namespace corvantis::app
