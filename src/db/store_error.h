#pragma once
// The one failure value of the data store.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace corvantis::db {

struct StoreError {
  enum class Kind {
    engine,          // any SQLite call: constraints, locks, I/O, not a database
    statement_text,  // preparing a text that names what the schema lacks, or cannot be parsed
    no_row,          // a single-row read found nothing
    column_type,     // a column read met a storage class it does not accept
    integer_out_of_range,
    not_utf8,
    single_thread_library,
  };

  Kind kind = Kind::engine;
  int primary_code = 0;       // engine, statement_text
  int extended_code = 0;      // engine, statement_text
  std::string message;        // engine, statement_text
  std::string statement;      // statement_text
  int offset = 0;             // statement_text
  int column = 0;             // column_type, integer_out_of_range, not_utf8
  std::string column_name;    // column_type
  std::string storage_class;  // column_type, not_utf8: "Null", "Integer", "Real", "Text", "Blob"
  std::int64_t value = 0;     // integer_out_of_range
  std::string utf8_detail;    // not_utf8: what is wrong with the bytes

  // The text a command hands to the page.
  std::string display() const;
  // The fuller form for the fatal start-up report.
  std::string diagnostic() const;

  static StoreError engine(int extended_code, std::string message);
  static StoreError no_row();
};

// A value or the store's failure.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(StoreError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const StoreError& error() const { return std::get<1>(state_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, StoreError> state_;
};

struct Done {};
using Status = Result<Done>;

}  // namespace corvantis::db
