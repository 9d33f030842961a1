#include "cmd/request_line.h"

#include "commands/dispatch.h"
#include "commands/json_writer.h"
#include "shell/grant.h"

namespace corvantis::tools {

namespace {

// Nesting depth of a JSON text, counting brackets outside strings. Deeper values are refused
// before parsing: copying or freeing them recurses once per level and would exhaust the stack.
bool nested_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::optional<shell::PageCommand> parse_request(std::string_view line) {
  if (nested_deeper_than(line, kMaxRequestDepth)) return std::nullopt;
  auto request = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
  if (request.is_discarded() || !request.is_object()) return std::nullopt;
  auto name = request.find("cmd");
  if (name == request.end() || !name->is_string()) return std::nullopt;
  shell::PageCommand command;
  command.name = name->get<std::string>();
  // Raw bytes travel as {"bytes": [0-255, ...]}, as the bridge sends an ArrayBuffer.
  if (auto bytes = request.find("bytes"); bytes != request.end()) {
    if (!bytes->is_array()) return std::nullopt;
    shell::RawBytes raw;
    for (const auto& b : *bytes) {
      if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) return std::nullopt;
      raw.bytes.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
    }
    command.payload = std::move(raw);
    return command;
  }
  auto args = request.find("args");
  command.payload = args == request.end() ? nlohmann::json::object() : *args;
  return command;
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
