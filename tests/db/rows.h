#pragma once
// Reads that only tests make: whole lists collected, and single columns as their own values.

#include <sqlite3.h>

#include <string_view>
#include <type_traits>
#include <vector>

#include "db/statement.h"

namespace corvantis::db::testing {

// List read: every row through the reader, in the order SQLite yields them; all or nothing.
template <class Reader>
auto query_list(sqlite3* db, std::string_view sql, Params params, Reader reader)
    -> Result<std::vector<std::remove_cvref_t<decltype(reader(Row{}).value())>>> {
  using T = std::remove_cvref_t<decltype(reader(Row{}).value())>;
  auto statement = prepare_statement(db, sql);
  if (!statement) return statement.error();
  if (auto bound = bind_params(db, statement->get(), params); !bound) return bound.error();
  std::vector<T> rows;
  for (;;) {
    auto stepped = step_row(db, statement->get());
    if (!stepped) return stepped.error();
    if (!stepped.value()) return rows;
    auto item = reader(Row{statement->get()});
    if (!item) {
      sqlite3_reset(statement->get());
      return item.error();
    }
    rows.push_back(std::move(item).value());
  }
}

// Column `index` read as the store reads a record field of type T.
template <class T>
Result<T> column(const Row& row, int index) {
  T value{};
  if (auto read = read_column(row, index, value); !read) return read.error();
  return value;
}

}  // namespace corvantis::db::testing
