#pragma once
// The bare-SQL side of the benchmarks: what a caller of SQLite alone would do with each row.

#include <sqlite3.h>

#include <cstddef>
#include <string>

namespace corvantis::bench {

// Steps `statement` through every row, copying each text column out as a caller would; yields a
// figure that depends on every column so the reads are not optimised away.
inline std::size_t read_all_rows(sqlite3_stmt* statement) {
  std::size_t bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_TEXT) {
        std::string value(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
        bytes += value.size();
      } else {
        bytes += static_cast<std::size_t>(sqlite3_column_int64(statement, c));
      }
    }
  }
  return bytes;
}

}  // namespace corvantis::bench
