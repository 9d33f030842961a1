#pragma once
// The statement layer: every store function and every command with its own SQL goes through it.
// Each operation prepares, binds, runs and finalises its statement before it returns.

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "db/store_error.h"

namespace corvantis::db {

// A value bound to a numbered parameter (?1, ?2, ... by position). 32-bit ids widen to 64 bits.
struct Param {
  std::variant<std::monostate, std::int64_t, std::string_view> value;

  Param(std::int32_t v) : value(static_cast<std::int64_t>(v)) {}
  Param(std::int64_t v) : value(v) {}
  Param(std::string_view v) : value(v) {}
  Param(const std::string& v) : value(std::string_view(v)) {}
  Param(const char* v) : value(std::string_view(v)) {}
  // An absent optional text binds NULL.
  Param(const std::optional<std::string>& v) {
    if (v) value = std::string_view(*v);
  }
};

using Params = std::initializer_list<Param>;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The current row of a stepped statement, for row readers.
struct Row {
  sqlite3_stmt* statement;
};

// Builds the failure for a result code from the connection's current message.
StoreError engine_failure(sqlite3* db, int code);

Result<Statement> prepare_statement(sqlite3* db, std::string_view sql);
Status bind_params(sqlite3* db, sqlite3_stmt* statement, Params params);

// Runs one INSERT, UPDATE, DELETE or CREATE statement; the result is the changed-row count.
Result<int> execute_statement(sqlite3* db, std::string_view sql, Params params = {});
std::int64_t last_insert_rowid(sqlite3* db);

// Runs a text of several statements one after another; stops at the first failure.
Status run_sql_batch(sqlite3* db, std::string_view text);

// Steps once: true on a row, false at the end (after a reset), or the failure (after a reset).
Result<bool> step_row(sqlite3* db, sqlite3_stmt* statement);

// An INTEGER column that fits 32 bits; the column-type or integer-range failure otherwise.
Result<std::int32_t> row_get_i32(const Row& row, int index);

// One column into a record field, read as the field's type demands: a text must be TEXT and
// valid UTF-8 (a view lasts until the statement steps or ends), an optional one may be NULL.
Status read_column(const Row& row, int index, std::int32_t& field);
Status read_column(const Row& row, int index, std::string& field);
Status read_column(const Row& row, int index, std::optional<std::string>& field);
Status read_column(const Row& row, int index, std::string_view& field);
Status read_column(const Row& row, int index, std::optional<std::string_view>& field);

// Columns 0, 1, ... into `fields` in that order; the first failing column is the failure.
template <class... Fields>
Status read_columns(const Row& row, Fields&... fields) {
  Status status = Done{};
  int index = 0;
  (void)((status = read_column(row, index++, fields)) && ...);
  return status;
}

// The rows of a list reply are read through these first: true when the column holds what the
// field needs, false when it does not (the checked read then names the failure).
bool try_read_column(const Row& row, int index, std::int32_t& field);
bool try_read_column(const Row& row, int index, std::string_view& field);
bool try_read_column(const Row& row, int index, std::optional<std::string_view>& field);

// As read_columns; the common case, every column fine, skips building a result per column.
template <class... Fields>
Status read_view_columns(const Row& row, Fields&... fields) {
  int index = 0;
  if ((try_read_column(row, index++, fields) && ...)) return Done{};
  return read_columns(row, fields...);
}

// Checks bytes as UTF-8; the detail text of the first fault, or nothing when valid.
std::optional<std::string> utf8_fault(std::string_view bytes);

// Single-row read: the reader's value, or the no-row failure.
template <class Reader>
auto query_row(sqlite3* db, std::string_view sql, Params params, Reader reader)
    -> decltype(reader(Row{})) {
  auto statement = prepare_statement(db, sql);
  if (!statement) return statement.error();
  if (auto bound = bind_params(db, statement->get(), params); !bound) return bound.error();
  auto stepped = step_row(db, statement->get());
  if (!stepped) return stepped.error();
  if (!stepped.value()) return StoreError::no_row();
  auto result = reader(Row{statement->get()});
  sqlite3_reset(statement->get());
  return result;
}

// List read without a list: every row goes to `sink` (returning a Status) in the order SQLite
// yields them; the first failure, from a step or from the sink, ends the read and is the result.
template <class Sink>
Status query_each(sqlite3* db, std::string_view sql, Params params, Sink sink) {
  auto statement = prepare_statement(db, sql);
  if (!statement) return statement.error();
  if (auto bound = bind_params(db, statement->get(), params); !bound) return bound.error();
  for (;;) {
    auto stepped = step_row(db, statement->get());
    if (!stepped) return stepped.error();
    if (!stepped.value()) return Done{};
    if (auto taken = sink(Row{statement->get()}); !taken) {
      sqlite3_reset(statement->get());
      return taken;
    }
  }
}

}  // namespace corvantis::db
