/*
 * Produces compact JSON text. One escape table drives a raw string writer shared by the free
 * string helpers and JsonWriter, and format_real turns a double into a JSON number. JsonWriter
 * keeps its text in the first size_ bytes of a larger buffer, asks for worst-case room before each
 * write, then sets size_ from where the write ended; separate and close set need_comma_ while open
 * and key clear it, so commas fall only between siblings.
 */
#include "commands/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace corvantis::commands {

// Splits the shortest scientific form into digits and the count of digits before the point, then
// picks a layout: 1.5e-7 gives digits 15 and point -6, so "1.5e-7"; 0.00015 gives point -3, so
// "0.00015"; 100 gives digits 1 and point 3, so "100.0"; 12.5 gives digits 125 and point 2, so
// "12.5".
std::string format_real(double value) {
  if (!std::isfinite(value)) return "null";
  std::string out;
  // The sign comes off first, so -0.0 is written as "-0.0" and the digit work sees only
  // non-negative values.
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  if (value == 0.0) return out + "0.0";

  // Shortest digits in scientific form, e.g. "1.5e-07"; split into digits and exponent.
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  (void)ec;
  std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
  auto e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits += c;
  // atoi accepts the sign to_chars writes in the exponent, so "e+02" gives 2 and "e-07" gives -7.
  int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
  const int length = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits before the decimal point

  if (point > 16 || point <= -5) {
    out += digits[0];
    if (length > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += std::to_string(exponent);
  } else if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= length) {
    out += digits;
    out.append(static_cast<std::size_t>(point - length), '0');
    out += ".0";
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  }
  return out;
}

namespace {

// The escape of each byte that a JSON string cannot hold as it is; 0 for the bytes that stay.
constexpr std::array<char, 256> kShortEscape = [] {
  std::array<char, 256> table{};
  for (int byte = 0; byte < 0x20; ++byte) table[byte] = 'u';
  table['"'] = '"';
  table['\\'] = '\\';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  return table;
}();

// Writes `text` quoted and escaped at `at`, which has room for 6 bytes a byte and two quotes;
// returns the end of what was written.
char* write_json_string(char* at, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  *at++ = '"';
  for (const char c : text) {
    // The cast keeps bytes from 0x80 up as indexes 128 to 255, which hold 0, so they are copied
    // unchanged.
    const char escape = kShortEscape[static_cast<unsigned char>(c)];
    if (escape == 0) {
      *at++ = c;  // texts are short: a byte loop beats a copy call per run
      continue;
    }
    *at++ = '\\';
    *at++ = escape;
    if (escape == 'u') {
      const auto byte = static_cast<unsigned char>(c);
      *at++ = '0';
      *at++ = '0';
      *at++ = kHex[byte >> 4];
      *at++ = kHex[byte & 0xF];
    }
  }
  *at++ = '"';
  return at;
}

constexpr std::size_t room_for(std::string_view text) { return text.size() * 6 + 2; }

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.resize(start + room_for(text));
  char* end = write_json_string(out.data() + start, text);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string json_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_json_string(out, text);
  return out;
}

void JsonWriter::grow(std::size_t bytes) {
  // Growing to at least double keeps many small writes cheap; with 4096 bytes and 4090 used,
  // asking for 24 gives 8192.
  buffer_.resize(std::max(buffer_.size() * 2, size_ + bytes));
}

void JsonWriter::put(char c) {
  *room(1) = c;
  ++size_;
}

void JsonWriter::put_string(std::string_view text) {
  char* end = write_json_string(room(room_for(text)), text);
  size_ = static_cast<std::size_t>(end - buffer_.data());
}

// separate runs first, so a container after a sibling gets its comma; clearing need_comma_
// afterwards keeps the first member from getting one.
JsonWriter& JsonWriter::open(char bracket) {
  separate();
  put(bracket);
  need_comma_ = false;
  return *this;
}

// No separate here, so a closing bracket never follows a comma; setting need_comma_ gives the next
// sibling one.
JsonWriter& JsonWriter::close(char bracket) {
  put(bracket);
  need_comma_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  separate();
  put_string(text);
  return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
  separate();
  char* at = room(24);
  auto [end, ec] = std::to_chars(at, at + 24, number);
  (void)ec;  // 24 bytes hold every 64-bit integer
  size_ = static_cast<std::size_t>(end - buffer_.data());
  return *this;
}

JsonWriter& JsonWriter::real(double number) {
  separate();
  raw(format_real(number));
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  raw("null");
  return *this;
}

void JsonWriter::raw(std::string_view text) {
  if (text.empty()) return;
  std::memcpy(room(text.size()), text.data(), text.size());
  size_ += text.size();
}

std::string JsonWriter::take() {
  buffer_.resize(size_);
  size_ = 0;
  return std::move(buffer_);
}

}  // namespace corvantis::commands
