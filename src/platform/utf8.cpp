/*
 * Strict UTF-8 checking. decode_utf8 reads one character, first_utf8_fault scans for the first
 * invalid sequence, is_utf8 skips pure ASCII eight bytes at a time, and lossy_utf8 puts U+FFFD in
 * place of each fault.
 */
#include "platform/utf8.h"

#include <cstdint>
#include <cstring>

namespace corvantis::platform {

// `i` must be less than text.size(), because the first byte is read without a check.
Utf8Char decode_utf8(std::string_view text, std::size_t i) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char first = bytes[i];
  if (first < 0x80) return {true, first, 1};
  std::size_t width = 0;
  char32_t code_point = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    width = 2, code_point = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    width = 3, code_point = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    width = 4, code_point = first & 0x07;
  } else {
    // Continuation bytes, C0, C1 and F5 to FF cannot start a character, so they fail with length
    // 1.
    return {false, 0, 1};
  }
  // The second byte has a narrower range after some lead bytes: that rules out overlong forms,
  // surrogates and code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (first == 0xE0) low = 0xA0;
  if (first == 0xED) high = 0x9F;
  if (first == 0xF0) low = 0x90;
  if (first == 0xF4) high = 0x8F;
  for (std::size_t k = 1; k < width; ++k) {
    // A sequence cut off by the end of the text fails with length 0, which callers must not use as
    // a step.
    if (i + k >= text.size()) return {false, 0, 0};
    const unsigned char byte = bytes[i + k];
    const bool fits = k == 1 ? (byte >= low && byte <= high) : (byte & 0xC0) == 0x80;
    // The length is the number of bytes before the bad one. For E2 82 41, the length is 2 and
    // decoding resumes at 0x41.
    if (!fits) return {false, 0, k};
    // For "€" (E2 82 AC): the code point is 0x2, then (0x2<<6)|0x02 = 0x82, then (0x82<<6)|0x2C =
    // 0x20AC.
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {true, code_point, width};
}

std::optional<Utf8Fault> first_utf8_fault(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decode_utf8(text, i);
    if (!c.valid) return Utf8Fault{i, c.length};
    i += c.length;
  }
  return std::nullopt;
}

bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // A word with any high bit set ends the fast path. That word and the rest are then checked in
    // full.
    if (word & 0x8080808080808080ULL) break;
  }
  return !first_utf8_fault(text.substr(i));
}

std::string lossy_utf8(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    auto fault = first_utf8_fault(text);
    if (!fault) {
      out.append(text);
      break;
    }
    out.append(text.substr(0, fault->index));
    // The three bytes are U+FFFD, the replacement character, in UTF-8.
    out.append("\xEF\xBF\xBD");
    // A length of 0 means the sequence ran to the end of the text, so everything from the fault on
    // is replaced once.
    const std::size_t skip = fault->length == 0 ? text.size() - fault->index : fault->length;
    text.remove_prefix(fault->index + skip);
  }
  return out;
}

}  // namespace corvantis::platform
