#pragma once
// What crosses between the shell and the program's command dispatcher.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/ipc/state_registry.h"

namespace corvantis::shell {

// A call whose arguments arrived as raw bytes instead of a JSON value.
struct RawBytes {
  std::vector<std::uint8_t> bytes;
};

using Payload = std::variant<nlohmann::json, RawBytes>;

struct PageCommand {
  std::string name;
  Payload payload;
};

// The answer to one page command. A resolved reply carries the reply's JSON text; a rejected one
// carries the error text itself (the bridge hands it to the page as a string).
struct CommandReply {
  bool resolved = false;
  std::string body;

  static CommandReply resolve(std::string json) { return {true, std::move(json)}; }
  static CommandReply reject(std::string text) { return {false, std::move(text)}; }
};

// The program's dispatcher: no value when the command name is not one of the program's.
using Dispatcher =
    std::function<std::optional<CommandReply>(const StateRegistry&, const PageCommand&)>;

// Deepest nesting of arrays and objects a page message may carry. Deeper values are refused
// before they are parsed: copying or writing one recurses once per level.
inline constexpr std::size_t kMaxMessageDepth = 128;

inline constexpr std::string_view kMalformedMessageText = "malformed command message";

// Decodes one command message: {NAME_KEY: NAME, "args": VALUE} or {NAME_KEY: NAME, "bytes":
// [0..255, ...]}; missing "args" are an empty object. No value for anything else.
std::optional<PageCommand> parse_command_message(std::string_view message,
                                                 std::string_view name_key);

// A message of the page's bridge, whose name key is "command"; a bad one gives
// kMalformedMessageText.
std::variant<PageCommand, std::string> parse_page_message(std::string_view message);

inline std::string command_not_found_text(const std::string& name) {
  return "Command " + name + " not found";
}

}  // namespace corvantis::shell
