#include "db/database.h"

#include "db/catalogue.h"
#include "db/statement.h"

namespace corvantis::db {

// Each line feed is followed by the column indentation the schema keeps; SQLite stores the texts
// in the file as written.
const std::string_view kCreateTableStatements[6] = {
    "CREATE TABLE IF NOT EXISTS users ("
    "\n                id INTEGER PRIMARY KEY,"
    "\n                email TEXT NOT NULL UNIQUE,"
    "\n                password TEXT NOT NULL,"
    "\n                nombre_empresa TEXT NOT NULL,"
    "\n                nit TEXT NOT NULL"
    "\n            )",
    "CREATE TABLE IF NOT EXISTS activos ("
    "\n                id INTEGER PRIMARY KEY,"
    "\n                name TEXT NOT NULL,"
    "\n                type TEXT NOT NULL,"
    "\n                category TEXT NOT NULL,"
    "\n                owner TEXT NOT NULL,"
    "\n                criticality TEXT NOT NULL,"
    "\n                status TEXT NOT NULL,"
    "\n                last_update TEXT NOT NULL,"
    "\n                user_id INTEGER NOT NULL,"
    "\n                FOREIGN KEY(user_id) REFERENCES users(id)"
    "\n            )",
    "CREATE TABLE IF NOT EXISTS threats ("
    "\n                id INTEGER PRIMARY KEY,"
    "\n                name TEXT NOT NULL,"
    "\n                description TEXT,"
    "\n                type TEXT NOT NULL,"
    "\n                severity TEXT NOT NULL,"
    "\n                frecuencia TEXT NOT NULL,"
    "\n                asset_id INTEGER ,"
    "\n                FOREIGN KEY(asset_id) REFERENCES activos(id)"
    "\n            )",
    "CREATE TABLE IF NOT EXISTS controls ("
    "\n                id INTEGER PRIMARY KEY,"
    "\n                name TEXT NOT NULL,"
    "\n                description TEXT NOT NULL,"
    "\n                type TEXT NOT NULL,"
    "\n                threat_type TEXT NOT NULL  -- Relación genérica: Técnica, Humana, Natural, "
    "etc."
    "\n            )",
    "CREATE TABLE IF NOT EXISTS controls_applied ("
    "\n                id INTEGER PRIMARY KEY,"
    "\n                control_id INTEGER NOT NULL,"
    "\n                threat_id INTEGER NOT NULL,"
    "\n                asset_id INTEGER NOT NULL,"
    "\n                status TEXT NOT NULL DEFAULT 'Pendiente',"
    "\n                FOREIGN KEY(control_id) REFERENCES controls(id),"
    "\n                FOREIGN KEY(threat_id) REFERENCES threats(id),"
    "\n                FOREIGN KEY(asset_id) REFERENCES activos(id)"
    "\n            )",
    "CREATE TABLE IF NOT EXISTS threat_controls ("
    "\n                id INTEGER PRIMARY KEY,"
    "\n                threat_id INTEGER NOT NULL,"
    "\n                control_id INTEGER NOT NULL,"
    "\n                UNIQUE(threat_id, control_id),"
    "\n                FOREIGN KEY(threat_id) REFERENCES threats(id),"
    "\n                FOREIGN KEY(control_id) REFERENCES controls(id)"
    "\n            )",
};

// Lookups by asset and by threat and the foreign-key checks of deletes would otherwise scan whole
// tables; the two on lower-cased levels and statuses let the dashboard's filtered counts start
// from the matching rows. Created after the tables; the earlier build reads such files as well.
const std::string_view kCreateIndexStatements[5] = {
    "CREATE INDEX IF NOT EXISTS threats_asset_id ON threats(asset_id)",
    "CREATE INDEX IF NOT EXISTS threats_severity_lower ON threats(LOWER(severity), asset_id)",
    "CREATE INDEX IF NOT EXISTS controls_applied_threat_id ON controls_applied(threat_id)",
    "CREATE INDEX IF NOT EXISTS controls_applied_asset_id ON controls_applied(asset_id)",
    "CREATE INDEX IF NOT EXISTS controls_applied_status_lower ON controls_applied(LOWER(status), "
    "asset_id)",
};

namespace {

Result<std::int32_t> count_rows(sqlite3* db, std::string_view sql) {
  return query_row(db, sql, {}, [](const Row& row) { return row_get_i32(row, 0); });
}

// Debian's SQLite leaves foreign keys off unless asked; switch them on before the first statement.
Status enable_foreign_keys(sqlite3* db) {
  int enabled = 0;
  const int code = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &enabled);
  if (code != SQLITE_OK) return engine_failure(db, code);
  return Done{};
}

// An index that exists already costs no write, so only a file without them waits for a lock. The
// first engine failure (a lock held past the busy timeout, a read-only file) ends the step, so
// the step waits once at most and fails as the seed and link writes after it would; a table
// without an indexed column (a file written elsewhere) goes only without that index.
Status create_indexes(sqlite3* db) {
  for (std::string_view create : kCreateIndexStatements) {
    auto made = execute_statement(db, create);
    if (!made && made.error().primary_code != SQLITE_ERROR) return made.error();
  }
  return Done{};
}

Status create_and_seed(sqlite3* db) {
  for (std::string_view create : kCreateTableStatements) {
    if (auto created = execute_statement(db, create); !created) return created.error();
  }
  if (auto indexed = create_indexes(db); !indexed) return indexed.error();
  auto threats = count_threats(db);
  if (!threats) return threats.error();
  if (threats.value() == 0) {
    if (auto seeded = run_sql_batch(db, threat_seed_text()); !seeded) return seeded.error();
  }
  auto controls = count_controls(db);
  if (!controls) return controls.error();
  if (controls.value() == 0) {
    if (auto seeded = run_sql_batch(db, control_seed_text()); !seeded) return seeded.error();
  }
  return run_sql_batch(db, link_text());
}

}  // namespace

Result<std::int32_t> count_threats(sqlite3* db) {
  return count_rows(db, "SELECT COUNT(*) FROM threats");
}

Result<std::int32_t> count_controls(sqlite3* db) {
  return count_rows(db, "SELECT COUNT(*) FROM controls");
}

Result<Connection> init_database(std::string_view path) {
  if (sqlite3_threadsafe() == 0) {
    StoreError error;
    error.kind = StoreError::Kind::single_thread_library;
    return error;
  }
  const std::string c_path(path);
  if (c_path.find('\0') != std::string::npos) {
    return StoreError::engine(SQLITE_CANTOPEN, "unable to open database file: " + c_path);
  }

  sqlite3* raw = nullptr;
  constexpr int kOpenFlags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  static_assert(kOpenFlags == 0x8046);
  const int opened = sqlite3_open_v2(c_path.c_str(), &raw, kOpenFlags, nullptr);
  Connection connection(raw);
  if (opened != SQLITE_OK) {
    StoreError error = engine_failure(raw, opened);
    if (error.primary_code == SQLITE_CANTOPEN) error.message += ": " + c_path;
    return error;
  }
  sqlite3* db = connection.get();
  if (auto fk = enable_foreign_keys(db); !fk) return fk.error();
  sqlite3_extended_result_codes(db, 1);
  if (const int code = sqlite3_busy_timeout(db, 5000); code != SQLITE_OK) {
    return engine_failure(db, code);
  }
  if (auto ready = create_and_seed(db); !ready) return ready.error();
  return connection;
}

}  // namespace corvantis::db
