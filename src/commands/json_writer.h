#pragma once
// Compact JSON text for replies: keys stand in the order the writer is called, so every record
// writer fixes its key order by construction.

#include <cstdint>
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
  JsonWriter& key(std::string_view name);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(std::int64_t number);
  JsonWriter& value(std::int32_t number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& real(double number);
  JsonWriter& null();

  void reserve(std::size_t bytes) { out_.reserve(bytes); }
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void separate();
  JsonWriter& open(char bracket);
  JsonWriter& close(char bracket);

  std::string out_;
  bool need_comma_ = false;
};

}  // namespace corvantis::commands
