/*
 * Runs the SQL for the activos table. Inserts and updates bind the seven text fields as numbered
 * parameters in column order. The list read decodes each row into an ActivoView and hands it to
 * the caller's sink.
 */
#include "db/activos.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
constexpr const char* kActivosByUser =
    "SELECT id, name, type, category, owner, criticality, status, last_update, user_id\n        "
    "FROM activos WHERE user_id = ?1";

}  // namespace

Result<std::int64_t> insert_activo(sqlite3* db, const ActivoFields& f, std::int32_t user_id) {
  auto inserted = execute_statement(
      db,
      "INSERT INTO activos (name, type, category, owner, criticality, status, last_update, "
      "user_id)\n        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      {f.name, f.type, f.category, f.owner, f.criticality, f.status, f.last_update, user_id});
  if (!inserted) return inserted.error();
  // last_insert_rowid reports the connection's most recent insert, so it has to be read straight
  // after the statement and before any other insert on the connection.
  return last_insert_rowid(db);
}

Status activos_by_user(sqlite3* db, std::int32_t user_id,
                       const std::function<void(const ActivoView&)>& sink) {
  return query_each(db, kActivosByUser, {user_id}, [&](const Row& row) -> Status {
    ActivoView a;
    auto read = read_view_columns(row, a.id, a.name, a.type_, a.category, a.owner, a.criticality,
                                  a.status, a.last_update, a.user_id);
    // A row that fails to read is not handed on, and returning its failure stops query_each.
    if (read) sink(a);
    return read;
  });
}

Status update_activo(sqlite3* db, std::int32_t id, const ActivoFields& f) {
  // The id binds as ?8 after the seven fields, matching the parameter order of the SET list.
  auto updated = execute_statement(
      db,
      "UPDATE activos \n        SET name = ?1, type = ?2, category = ?3, owner = ?4, criticality = "
      "?5, status = ?6, last_update = ?7 \n        WHERE id = ?8",
      {f.name, f.type, f.category, f.owner, f.criticality, f.status, f.last_update, id});
  if (!updated) return updated.error();
  return Done{};
}

Status delete_activo(sqlite3* db, std::int32_t id) {
  auto deleted = execute_statement(db, "DELETE FROM activos WHERE id = ?1", {id});
  if (!deleted) return deleted.error();
  return Done{};
}

}  // namespace corvantis::db
