/*
 * Turns a command's JSON arguments into typed values and, on the first refusal, into a rejection
 * text naming the key, the command and the value. Required keys come through required, which stops
 * once a failure is recorded or when the payload is raw bytes; text, i32 and optional_text then
 * check the type and range. describe_json_value and quote_for_description name the refused value
 * inside that text.
 */
#include "commands/decode.h"

#include <cstdio>
#include <limits>

#include "commands/json_writer.h"
#include "platform/escape.h"
#include "platform/utf8.h"
#include "shell/ipc/json_text.h"

namespace corvantis::commands {

// Example: a"b followed by a line break gives "a\"b\n", with the surrounding quotes.
std::string quote_for_description(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // Parsed JSON texts are UTF-8; a stray byte would be copied as it is.
    const platform::Utf8Char decoded = platform::decode_utf8(text, i);
    // An undecodable byte is taken as its own value as a code point, and the index moves on by
    // one.
    const char32_t c = decoded.valid ? decoded.code_point : static_cast<unsigned char>(text[i]);
    i += decoded.valid ? decoded.length : 1;
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case 0:
        out += "\\0";
        break;
      default:
        if (platform::shown_escaped(c)) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
          out += hex;
        } else {
          out.append(text.substr(start, i - start));
        }
    }
  }
  out += '"';
  return out;
}

namespace {
// How a refused JSON value is named in a rejection: "null", "boolean `true`", "integer `5`",
// "floating point `7.5`", "string \"7\"", "sequence", "map". An integer too wide for 64 bits
// shows its digits as written.
std::string describe_json_value(const nlohmann::json& value) {
  using nlohmann::json;
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case json::value_t::number_float:
      return "floating point `" + format_real(value.get<double>()) + "`";
    case json::value_t::string:
      return "string " + quote_for_description(value.get_ref<const std::string&>());
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    // A binary value can stand for an integer wider than 64 bits; shell::wide_integer_digits
    // yields its digits then, otherwise the value is named "bytes".
    case json::value_t::binary:
      if (auto digits = shell::wide_integer_digits(value))
        return "integer `" + std::string(*digits) + "`";
      return "bytes";
    default:
      return "bytes";
  }
}
}  // namespace

Args::Args(std::string_view command, const shell::Payload& payload)
    : command_(command), payload_(payload) {}

// Null when the payload is not JSON, not an object, or lacks the key; otherwise a pointer into the
// payload's object.
const nlohmann::json* Args::find(std::string_view key) const {
  const auto* value = std::get_if<nlohmann::json>(&payload_);
  if (value == nullptr || !value->is_object()) return nullptr;
  auto found = value->find(key);
  return found == value->end() ? nullptr : &*found;
}

// Records the rejection text; required and optional_text skip their work while failed() holds.
void Args::fail(std::string_view key, const std::string& reason) {
  failure_ = "invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
             "`: " + reason;
}

bool Args::fail_if_bytes(std::string_view key) {
  if (!std::holds_alternative<shell::RawBytes>(payload_)) return false;
  fail(key, "command " + std::string(command_) + " expected a value for key " + std::string(key) +
                " but the IPC call used a bytes payload");
  return true;
}

const nlohmann::json* Args::required(std::string_view key) {
  if (failed() || fail_if_bytes(key)) return nullptr;
  const auto* value = find(key);
  if (value == nullptr)
    fail(key, "command " + std::string(command_) + " missing required key " + std::string(key));
  return value;
}

std::string Args::text(std::string_view key) {
  const auto* value = required(key);
  if (value == nullptr) return {};
  if (!value->is_string()) {
    fail(key, "invalid type: " + describe_json_value(*value) + ", expected a string");
    return {};
  }
  return value->get<std::string>();
}

std::int32_t Args::i32(std::string_view key) {
  const auto* value = required(key);
  if (value == nullptr) return 0;
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  bool in_range = false;
  // Digits wider than 64 bits are out of range whatever their sign.
  if (shell::wide_integer_digits(*value)) {
    in_range = false;
  } else if (value->is_number_unsigned()) {
    // Example: 4294967296 is unsigned and above kMax, giving "invalid value: integer `4294967296`,
    // expected i32"; 7.5 instead fails on type as "floating point `7.5`".
    in_range = value->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
  } else if (value->is_number_integer()) {
    auto n = value->get<std::int64_t>();
    in_range = n >= kMin && n <= kMax;
  } else {
    fail(key, "invalid type: " + describe_json_value(*value) + ", expected i32");
    return 0;
  }
  if (!in_range) {
    fail(key, "invalid value: " + describe_json_value(*value) + ", expected i32");
    return 0;
  }
  // Both accepted kinds fit 64 signed bits by now, so the read and the narrowing lose nothing.
  return static_cast<std::int32_t>(value->get<std::int64_t>());
}

std::optional<std::string> Args::optional_text(std::string_view key) {
  if (failed() || fail_if_bytes(key)) return std::nullopt;
  const auto* value = find(key);
  // An absent key and an explicit null both mean no value and record no failure; a bytes payload
  // still fails.
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    fail(key, "invalid type: " + describe_json_value(*value) + ", expected a string");
    return std::nullopt;
  }
  return value->get<std::string>();
}

}  // namespace corvantis::commands
