#pragma once
// Reading the JSON text of a command message. An integer literal too wide for 64 bits would
// become a double and lose its digits; it is kept as written instead, so a refusal can show it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace corvantis::shell {

// Subtype of the binary value that stands for a wide integer literal (its digits as bytes).
inline constexpr std::uint64_t kWideIntegerSubtype = 0x5749;

// The value of `text` (RFC 8259, nothing after it), or no value when it is not JSON.
std::optional<nlohmann::json> parse_json_text(std::string_view text);

// The digits of a wide integer literal, a minus sign first when negative; no value for any
// other JSON value.
std::optional<std::string_view> wide_integer_digits(const nlohmann::json& value);

}  // namespace corvantis::shell
