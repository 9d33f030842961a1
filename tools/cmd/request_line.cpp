/*
 * Adapts page-message parsing to headless lines keyed by "cmd" and turns each outcome into one
 * JSON answer line. That outcome is a parse failure, a refused built-in, an unknown command or the
 * dispatcher's reply. open_command_state has to succeed on the registry before answer_request is
 * used.
 */
#include "cmd/request_line.h"

#include <cstdio>

#include "commands/dispatch.h"
#include "commands/json_writer.h"
#include "commands/state.h"
#include "db/database.h"
#include "shell/grant.h"

namespace corvantis::tools {

std::optional<shell::PageCommand> parse_request(std::string_view line) {
  return shell::parse_command_message(line, "cmd");
}

std::string answer_line(const shell::CommandReply& reply) {
  // A resolved body is placed as raw JSON, while an error body is text and gets quoted; error body
  // "no" becomes {"err":"no"}.
  if (reply.resolved) return "{\"ok\":" + reply.body + "}";
  return "{\"err\":" + commands::json_string(reply.body) + "}";
}

namespace {
// The answer to a line that is not a request.
std::string bad_request_line() {
  return answer_line(shell::CommandReply::reject(
      "invalid request: expected a JSON object {\"cmd\": NAME, \"args\": VALUE}"));
}
}  // namespace

bool open_command_state(shell::StateRegistry& registry, const std::string& path) {
  auto connection = db::init_database(path);
  if (!connection) {
    std::fprintf(stderr, "Failed to initialize database: %s\n",
                 connection.error().diagnostic().c_str());
    return false;
  }
  commands::register_command_state(registry, std::move(connection).value());
  return true;
}

std::string answer_request(const shell::StateRegistry& registry, std::string_view line) {
  auto command = parse_request(line);
  if (!command) return bad_request_line();
  // Built-ins are refused before the dispatcher sees them.
  if (shell::is_builtin_command(command->name))
    return answer_line(shell::CommandReply::reject(shell::command_not_allowed_text(command->name)));
  auto reply = commands::dispatch_command(registry, *command);
  // An empty reply from the dispatcher means the name is unknown, and it becomes a not-found
  // error.
  if (!reply) reply = shell::CommandReply::reject(shell::command_not_found_text(command->name));
  return answer_line(*reply);
}

}  // namespace corvantis::tools
