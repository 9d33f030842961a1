#pragma once
// Opening the database file: schema, seed catalogue and catalogue links.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "db/store_error.h"

namespace corvantis::db {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
// The one connection of the process; closed when the owner drops it.
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// The six CREATE TABLE statements, in creation order.
extern const std::string_view kCreateTableStatements[6];
// The indexes made after the tables.
extern const std::string_view kCreateIndexStatements[5];

// Opens (creating when missing) the file at `path`, makes sure the tables and indexes exist,
// seeds empty catalogue tables and inserts the catalogue links. Yields the open connection, or
// the first failure with the connection closed and what the statements before it did kept: an
// unopenable path (its text names the path), a single-thread library, "file is not a database",
// "attempt to write a readonly database", and "database is locked" once another connection has
// held the file's write lock for the 5000 ms busy timeout.
Result<Connection> init_database(std::string_view path);

// Every row of the table, as a 32-bit count, or the read's failure.
Result<std::int32_t> count_threats(sqlite3* db);
Result<std::int32_t> count_controls(sqlite3* db);

}  // namespace corvantis::db
