#include "cmd/request_line.h"

#include "commands/dispatch.h"
#include "commands/json_writer.h"
#include "shell/grant.h"

namespace corvantis::tools {

std::optional<shell::PageCommand> parse_request(std::string_view line) {
  return shell::parse_command_message(line, "cmd");
}

std::string answer_line(const shell::CommandReply& reply) {
  if (reply.resolved) return "{\"ok\":" + reply.body + "}";
  return "{\"err\":" + commands::json_string(reply.body) + "}";
}

std::string bad_request_line() {
  return answer_line(shell::CommandReply::reject(
      "invalid request: expected a JSON object {\"cmd\": NAME, \"args\": VALUE}"));
}

std::string answer_request(const shell::StateRegistry& registry, std::string_view line) {
  auto command = parse_request(line);
  if (!command) return bad_request_line();
  if (shell::is_builtin_command(command->name))
    return answer_line(shell::CommandReply::reject(shell::command_not_allowed_text(command->name)));
  auto reply = commands::dispatch_command(registry, *command);
  if (!reply) reply = shell::CommandReply::reject(shell::command_not_found_text(command->name));
  return answer_line(*reply);
}

}  // namespace corvantis::tools
