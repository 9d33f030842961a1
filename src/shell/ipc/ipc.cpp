/*
 * Turns the text a page posts into a PageCommand. parse_page_message runs parse_command_message
 * with the key "command" and turns any failure into kMalformedMessageText. A bracket scan first
 * rejects text nested deeper than kMaxMessageDepth, before the JSON parser sees it. The text must
 * then be a JSON object whose name key holds a string. A "bytes" array becomes RawBytes and wins
 * over "args"; otherwise "args" is the payload, and with neither the payload stays an empty
 * object.
 */
#include "shell/ipc/ipc.h"

#include "shell/ipc/json_text.h"

namespace corvantis::shell {

namespace {

// Nesting depth of the JSON text, counting brackets outside strings.
bool nested_deeper_than(std::string_view text, std::size_t limit) {
  // A backslash inside a string skips the next character, so \" does not end the string. A closer
  // at depth zero is ignored. Example: [[1],{"a":"]"}] reaches depth 2.
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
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

std::optional<PageCommand> parse_command_message(std::string_view message,
                                                 std::string_view name_key) {
  if (nested_deeper_than(message, kMaxMessageDepth)) return std::nullopt;
  auto text = parse_json_text(message);
  if (!text || !text->is_object()) return std::nullopt;
  nlohmann::json& parsed = *text;
  const auto name = parsed.find(name_key);
  if (name == parsed.end() || !name->is_string()) return std::nullopt;

  PageCommand command{name->get<std::string>(), nlohmann::json::object()};
  if (const auto bytes = parsed.find("bytes"); bytes != parsed.end()) {
    if (!bytes->is_array()) return std::nullopt;
    RawBytes raw;
    raw.bytes.reserve(bytes->size());
    for (const auto& b : *bytes) {
      // Every element must be an unsigned integer no greater than 255. [0,255] passes, while
      // [256], [-1] or [1.5] rejects the whole message.
      if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) return std::nullopt;
      raw.bytes.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
    }
    command.payload = std::move(raw);
  } else if (const auto args = parsed.find("args"); args != parsed.end()) {
    command.payload = std::move(*args);
  }
  return command;
}

std::variant<PageCommand, std::string> parse_page_message(std::string_view message) {
  if (auto command = parse_command_message(message, "command")) return std::move(*command);
  return std::string(kMalformedMessageText);
}

}  // namespace corvantis::shell
