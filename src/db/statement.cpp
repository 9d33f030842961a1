/*
 * Wraps SQLite's prepare, bind, step and column calls so that each failure comes back as a
 * StoreError inside a Result. prepare_with_tail compiles one statement and reports how far into
 * the text it got; prepare_statement uses only the statement, and run_sql_batch uses the offset to
 * move through the rest of the text. step_row resets the statement at the end of its rows and
 * after a failed step. Columns are read in two ways: read_column overloads build a failure that
 * names the column, and try_read_column overloads only answer yes or no. Text comes back as views
 * into the current row, so it lasts only until the statement steps again.
 */
#include "db/statement.h"

#include <limits>

#include "platform/utf8.h"

namespace corvantis::db {

namespace {

// Gives the names that the storage_class field lists. Any type outside the four value types,
// SQLITE_NULL included, reads as "Null".
const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

// If SQLite gives no name for the column, the name is empty text, so display() still has something
// to print.
StoreError column_type_mismatch(const Row& row, int index, int type) {
  StoreError error;
  error.kind = StoreError::Kind::column_type;
  error.column = index;
  const char* name = sqlite3_column_name(row.statement, index);
  error.column_name = name ? name : "";
  error.storage_class = storage_class_name(type);
  return error;
}

// SQLITE_ERROR, EMPTY, FORMAT, NOTICE and WARNING count as text failures, and so does any primary
// code below 2 or above 26. Codes such as SQLITE_BUSY (5) or SQLITE_NOMEM (7) always stay engine
// failures.
bool is_statement_text_code(int primary) {
  return primary == SQLITE_ERROR || primary == SQLITE_EMPTY || primary == SQLITE_FORMAT ||
         primary == SQLITE_NOTICE || primary == SQLITE_WARNING || primary < 2 || primary > 26;
}

// The failure becomes statement_text only when its code qualifies and sqlite3_error_offset gives a
// position (it is -1 when none applies). The whole SQL text is then kept, so display() can show,
// for example, "... in SELECT x FRM t at offset 11".
StoreError prepare_failure(sqlite3* db, int code, std::string_view sql) {
  StoreError error = engine_failure(db, code);
  const int offset = sqlite3_error_offset(db);
  if (is_statement_text_code(error.primary_code) && offset >= 0) {
    error.kind = StoreError::Kind::statement_text;
    error.statement = std::string(sql);
    error.offset = offset;
  }
  return error;
}

struct Prepared {
  Statement statement;
  std::size_t tail;  // offset of the text after the compiled statement
};

Result<Prepared> prepare_with_tail(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  // The length is passed, so the view does not need a terminating null. Flags 0 asks for an
  // ordinary, non-persistent statement.
  const int code = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), 0, &raw, &tail);
  // The handle is wrapped before the code is checked, so any handle that comes back is finalised,
  // even on failure.
  Statement statement(raw);
  if (code != SQLITE_OK) return prepare_failure(db, code, sql);
  // The tail pointer becomes an offset into `sql`, and a null tail counts as the whole text used
  // up. For "CREATE A; CREATE B" the first pass gives offset 9, which points at " CREATE B".
  const std::size_t tail_offset = tail ? static_cast<std::size_t>(tail - sql.data()) : sql.size();
  return Prepared{std::move(statement), tail_offset};
}

}  // namespace

// A fault of length 0 means the bytes stop partway through a sequence. Otherwise the message gives
// the bad sequence's length and start: a fault at index 3 of length 2 reads "invalid utf-8
// sequence of 2 bytes from index 3".
std::optional<std::string> utf8_fault(std::string_view bytes) {
  auto fault = platform::first_utf8_fault(bytes);
  if (!fault) return std::nullopt;
  if (fault->length == 0)
    return "incomplete utf-8 byte sequence from index " + std::to_string(fault->index);
  return "invalid utf-8 sequence of " + std::to_string(fault->length) + " bytes from index " +
         std::to_string(fault->index);
}

// With a connection, the text is the connection's latest error message. Without one, it is
// SQLite's fixed text for `code`.
StoreError engine_failure(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return StoreError::engine(code, platform::lossy_utf8(message ? message : ""));
}

// Only the first statement in `sql` is compiled. Any text after it is not run.
Result<Statement> prepare_statement(sqlite3* db, std::string_view sql) {
  auto prepared = prepare_with_tail(db, sql);
  if (!prepared) return prepared.error();
  return std::move(prepared.value().statement);
}

// The nth Param fills ?n. Text is bound SQLITE_TRANSIENT, so SQLite keeps its own copy and the
// view only has to last for this call. The first bind that fails stops the loop; for example, more
// Params than placeholders gives SQLITE_RANGE.
Status bind_params(sqlite3* db, sqlite3_stmt* statement, Params params) {
  int position = 1;
  for (const Param& param : params) {
    int code = SQLITE_OK;
    if (const auto* number = std::get_if<std::int64_t>(&param.value)) {
      code = sqlite3_bind_int64(statement, position, *number);
    } else if (const auto* text = std::get_if<std::string_view>(&param.value)) {
      // A zero-length view may have no storage; SQLite still needs a non-null pointer for "".
      code = sqlite3_bind_text(statement, position, text->empty() ? "" : text->data(),
                               static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      // Reached for monostate, which is what an absent optional text leaves.
      code = sqlite3_bind_null(statement, position);
    }
    if (code != SQLITE_OK) return engine_failure(db, code);
    ++position;
  }
  return Done{};
}

// The statement is stepped once. A statement that yields rows counts as done after its first row.
// The count comes from sqlite3_changes, which holds the connection's most recent INSERT, UPDATE or
// DELETE count; after a CREATE it is whatever that earlier statement left.
Result<int> execute_statement(sqlite3* db, std::string_view sql, Params params) {
  auto statement = prepare_statement(db, sql);
  if (!statement) return statement.error();
  if (auto bound = bind_params(db, statement->get(), params); !bound) return bound.error();
  const int code = sqlite3_step(statement->get());
  if (code != SQLITE_DONE && code != SQLITE_ROW) return engine_failure(db, code);
  return sqlite3_changes(db);
}

std::int64_t last_insert_rowid(sqlite3* db) { return sqlite3_last_insert_rowid(db); }

// Each pass compiles the next statement, steps it once and drops the text it used. Whitespace or a
// comment compiles to a null handle, which is skipped. When a later statement fails, the changes
// made by earlier ones stay.
Status run_sql_batch(sqlite3* db, std::string_view text) {
  while (!text.empty()) {
    auto prepared = prepare_with_tail(db, text);
    if (!prepared) return prepared.error();
    if (sqlite3_stmt* statement = prepared->statement.get()) {
      const int code = sqlite3_step(statement);
      if (code != SQLITE_DONE && code != SQLITE_ROW) return engine_failure(db, code);
    }
    const std::size_t tail = prepared->tail;
    // A tail of 0 would remove nothing and repeat the same text forever. Reaching the end of the
    // text also ends the loop.
    if (tail == 0 || tail >= text.size()) break;
    text.remove_prefix(tail);
  }
  return Done{};
}

// After SQLITE_DONE the statement is reset so it can run again, and a failing reset becomes the
// result. After a step failure, the error is built from the step's message first; the reset's own
// code is then ignored.
Result<bool> step_row(sqlite3* db, sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) {
    const int reset = sqlite3_reset(statement);
    if (reset != SQLITE_OK) return engine_failure(db, reset);
    return false;
  }
  StoreError error = engine_failure(db, code);
  sqlite3_reset(statement);
  return error;
}

namespace {

// Only the INTEGER storage class passes. A REAL or a numeric TEXT value fails instead of being
// converted.
Result<std::int64_t> row_get_i64(const Row& row, int index) {
  const int type = sqlite3_column_type(row.statement, index);
  if (type != SQLITE_INTEGER) return column_type_mismatch(row, index, type);
  return static_cast<std::int64_t>(sqlite3_column_int64(row.statement, index));
}

}  // namespace

// A stored 3000000000 is above 2147483647, so the result is integer_out_of_range with value
// 3000000000 and this column's index.
Result<std::int32_t> row_get_i32(const Row& row, int index) {
  auto wide = row_get_i64(row, index);
  if (!wide) return wide.error();
  const std::int64_t value = wide.value();
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    StoreError error;
    error.kind = StoreError::Kind::integer_out_of_range;
    error.column = index;
    error.value = value;
    return error;
  }
  return static_cast<std::int32_t>(value);
}

// Makes the same checks as row_get_i32 but only answers yes or no. On false, the field is left as
// it was.
bool try_read_column(const Row& row, int index, std::int32_t& field) {
  if (sqlite3_column_type(row.statement, index) != SQLITE_INTEGER) return false;
  const sqlite3_int64 value = sqlite3_column_int64(row.statement, index);
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return false;
  field = static_cast<std::int32_t>(value);
  return true;
}

// The field is set before the UTF-8 check, so on false it may already hold the bytes.
// read_view_columns then reads every column again with the checked readers.
bool try_read_column(const Row& row, int index, std::string_view& field) {
  if (sqlite3_column_type(row.statement, index) != SQLITE_TEXT) return false;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row.statement, index));
  const int size = sqlite3_column_bytes(row.statement, index);
  field = std::string_view(bytes ? bytes : "", static_cast<std::size_t>(size));
  return platform::is_utf8(field);
}

// NULL empties the field and counts as success. Any other type must pass the plain text check.
bool try_read_column(const Row& row, int index, std::optional<std::string_view>& field) {
  if (sqlite3_column_type(row.statement, index) == SQLITE_NULL) {
    field.reset();
    return true;
  }
  std::string_view text;
  if (!try_read_column(row, index, text)) return false;
  field = text;
  return true;
}

namespace {

// The view points into the statement's row. If SQLite returns a null pointer, the result is empty
// text.
Result<std::string_view> row_get_text(const Row& row, int index) {
  const int type = sqlite3_column_type(row.statement, index);
  if (type != SQLITE_TEXT) return column_type_mismatch(row, index, type);
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row.statement, index));
  const int size = sqlite3_column_bytes(row.statement, index);
  std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(size));
  if (auto fault = utf8_fault(text)) {
    StoreError error;
    error.kind = StoreError::Kind::not_utf8;
    error.column = index;
    error.storage_class = "Text";
    error.utf8_detail = std::move(*fault);
    return error;
  }
  return text;
}

// Copies the view, so the string lasts after the statement steps or is finalised.
Result<std::string> row_get_string(const Row& row, int index) {
  auto text = row_get_text(row, index);
  if (!text) return text.error();
  return std::string(text.value());
}

// Only NULL gives an empty optional. Any other non-text type, such as INTEGER, still fails as
// column_type.
Result<std::optional<std::string_view>> row_get_optional_text(const Row& row, int index) {
  if (sqlite3_column_type(row.statement, index) == SQLITE_NULL)
    return std::optional<std::string_view>();
  auto text = row_get_text(row, index);
  if (!text) return text.error();
  return std::optional<std::string_view>(text.value());
}

Result<std::optional<std::string>> row_get_optional_string(const Row& row, int index) {
  if (sqlite3_column_type(row.statement, index) == SQLITE_NULL) return std::optional<std::string>();
  auto text = row_get_string(row, index);
  if (!text) return text.error();
  return std::optional<std::string>(std::move(text).value());
}

// On failure the field is left as it was, and the read's own failure is returned.
template <class T>
Status store(Result<T>&& read, T& field) {
  if (!read) return read.error();
  field = std::move(read).value();
  return Done{};
}
}  // namespace

// Each overload pairs a field type with its reader. The optional overloads are the only ones that
// accept NULL.
Status read_column(const Row& row, int index, std::int32_t& field) {
  return store(row_get_i32(row, index), field);
}

Status read_column(const Row& row, int index, std::string& field) {
  return store(row_get_string(row, index), field);
}

Status read_column(const Row& row, int index, std::optional<std::string>& field) {
  return store(row_get_optional_string(row, index), field);
}

Status read_column(const Row& row, int index, std::string_view& field) {
  return store(row_get_text(row, index), field);
}

Status read_column(const Row& row, int index, std::optional<std::string_view>& field) {
  return store(row_get_optional_text(row, index), field);
}

}  // namespace corvantis::db
