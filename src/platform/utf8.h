#pragma once
// UTF-8 decoding: the one rule for the store's text columns, the start-up notice's quoted path and
// the description of a refused string.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvantis::platform {

// What starts at one byte of a text.
struct Utf8Char {
  bool valid = false;
  char32_t code_point = 0;  // when valid
  // When valid, the character's bytes; otherwise the length of the ill-formed sequence there (its
  // longest prefix that some character could start with), 0 when the text ends inside it.
  std::size_t length = 0;
};

// Decodes the character at byte `i` (< text.size()). Overlong forms, surrogates and code points
// above U+10FFFF are ill-formed.
Utf8Char decode_utf8(std::string_view text, std::size_t i);

struct Utf8Fault {
  std::size_t index;   // where the ill-formed sequence starts
  std::size_t length;  // as Utf8Char::length: 0 when the text ends inside a character
};

// The first ill-formed sequence, or nothing when the whole text is UTF-8.
std::optional<Utf8Fault> first_utf8_fault(std::string_view text);

// True when the bytes are valid UTF-8; ASCII runs are passed eight bytes at a time.
bool is_utf8(std::string_view text);

// The text with each ill-formed sequence replaced by U+FFFD (a text that ends inside a character
// loses that tail to one U+FFFD).
std::string lossy_utf8(std::string_view text);

}  // namespace corvantis::platform
