#pragma once
// Compact JSON text for replies: keys stand in the order the writer is called, so every record
// writer fixes its key order by construction.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace corvantis::commands {

// Shortest round-trip digits; plain decimal for zero and magnitudes in [1e-5, 1e16), otherwise
// digits, 'e' and the exponent without a plus sign. Not-finite values give "null".
std::string format_real(double value);

// Appends `text` as a JSON string: quote, backslash and the five short control escapes; other
// control characters as lower-case \u00xx; everything else (U+007F, non-ASCII) as its bytes.
void append_json_string(std::string& out, std::string_view text);
std::string json_string(std::string_view text);

class JsonWriter {
 public:
  JsonWriter& begin_object() { return open('{'); }
  JsonWriter& end_object() { return close('}'); }
  JsonWriter& begin_array() { return open('['); }
  JsonWriter& end_array() { return close(']'); }
  // `name` is one of the records' key names, which hold nothing that needs escaping.
  template <std::size_t N>
  JsonWriter& key(const char (&name)[N]) {
    separate();
    char* at = room(N + 2);
    *at = '"';
    std::memcpy(at + 1, name, N - 1);
    at[N] = '"';
    at[N + 1] = ':';
    size_ += N + 2;
    need_comma_ = false;  // the value follows without a comma
    return *this;
  }
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(std::int64_t number);
  JsonWriter& value(std::int32_t number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& real(double number);
  JsonWriter& null();

  void reserve(std::size_t bytes) {
    if (buffer_.size() < bytes) buffer_.resize(bytes);
  }
  std::string_view text() const { return std::string_view(buffer_.data(), size_); }
  std::string take();

 private:
  // The text lives in the first size_ bytes of buffer_; the rest is room already made, so each
  // write is a copy into place rather than a string append.
  char* room(std::size_t bytes) {
    if (buffer_.size() - size_ < bytes) grow(bytes);
    return buffer_.data() + size_;
  }
  void grow(std::size_t bytes);
  void put(char c);
  void put_string(std::string_view text);
  void raw(std::string_view text);
  void separate() {
    if (need_comma_) put(',');
    need_comma_ = true;
  }
  JsonWriter& open(char bracket);
  JsonWriter& close(char bracket);

  std::string buffer_;
  std::size_t size_ = 0;
  bool need_comma_ = false;
};

}  // namespace corvantis::commands
