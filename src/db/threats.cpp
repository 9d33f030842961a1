/*
 * Reads and writes the threats table and its threat_controls link table, one SQL statement per
 * function, with parameters bound by position (?1, ?2, …) in the order of each brace list. Engine
 * failures come back as the error of a Result or Status. A catalogue threat is a row whose
 * asset_id is NULL. Its linked control ids, read by linked_control_ids, can be added to another
 * threat through link_threat_control_if_missing.
 */
#include "db/threats.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
// The column order here must match the order of the fields passed to read_view_columns in
// threats_by_asset.
constexpr const char* kThreatsByAsset =
    "SELECT id, name, description, type, severity, frecuencia, asset_id\n        "
    "FROM threats WHERE asset_id = ?1";

}  // namespace

Result<std::int64_t> insert_threat(sqlite3* db, std::string_view name,
                                   const std::optional<std::string>& description,
                                   std::string_view type, std::string_view severity,
                                   std::string_view frecuencia, std::int32_t asset_id) {
  // The description is bound as the optional itself, so that the header's rule of storing an
  // absent one as NULL rests on the binding helper.
  auto inserted = execute_statement(
      db,
      "INSERT INTO threats (name, description, type, severity, frecuencia, asset_id)\n        "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      {name, description, type, severity, frecuencia, asset_id});
  // The changed-row count is dropped. The id is read through last_insert_rowid, which SQLite keeps
  // per connection, so no other insert may run on `db` in between.
  if (!inserted) return inserted.error();
  return last_insert_rowid(db);
}

Status threats_by_asset(sqlite3* db, std::int32_t asset_id,
                        const std::function<void(const ThreatView&)>& sink) {
  return query_each(db, kThreatsByAsset, {asset_id}, [&](const Row& row) -> Status {
    ThreatView t;
    auto read = read_view_columns(row, t.id, t.name, t.description, t.type_, t.severity,
                                  t.frecuencia, t.asset_id);
    // Only a row read without failure reaches `sink`, and `t` lives only for this callback.
    // Returning the read's failure is what ends the query.
    if (read) sink(t);
    return read;
  });
}

Result<std::optional<std::int32_t>> catalogue_threat_id_by_name(sqlite3* db,
                                                                std::string_view name) {
  auto lookup =
      prepare_statement(db, "SELECT id FROM threats WHERE name = ?1 AND asset_id IS NULL");
  if (!lookup) return lookup.error();
  sqlite3_stmt* statement = lookup->get();
  // A bind failure becomes no value, not an error, unlike in linked_control_ids.
  if (!bind_params(db, statement, {name})) return std::optional<std::int32_t>();
  auto stepped = step_row(db, statement);
  // Both a failed step and a step that found no row give no value.
  if (!stepped || !stepped.value()) return std::optional<std::int32_t>();
  // The statement stays owned by `lookup`, so this Row must not outlive this function.
  auto id = row_get_i32(Row{statement}, 0);
  sqlite3_reset(statement);
  if (!id) return std::optional<std::int32_t>();
  return std::optional<std::int32_t>(id.value());
}

Result<std::vector<std::int32_t>> linked_control_ids(sqlite3* db, std::int32_t threat_id) {
  auto list = prepare_statement(db, "SELECT control_id FROM threat_controls WHERE threat_id = ?1");
  if (!list) return list.error();
  sqlite3_stmt* statement = list->get();
  // Here a bind failure is returned as the error.
  if (auto bound = bind_params(db, statement, {threat_id}); !bound) return bound.error();
  std::vector<std::int32_t> ids;
  for (;;) {
    auto stepped = step_row(db, statement);
    // The loop ends on the first step that fails or finds no row, with the ids gathered before it.
    if (!stepped || !stepped.value()) return ids;
    // A row whose id cannot be read as a 32-bit integer is skipped, and stepping goes on.
    if (auto id = row_get_i32(Row{statement}, 0)) ids.push_back(id.value());
  }
}

Status link_threat_control_if_missing(sqlite3* db, std::int32_t threat_id,
                                      std::int32_t control_id) {
  // OR IGNORE keeps an existing pair that a uniqueness rule on the link table would reject, and
  // reports success.
  auto linked = execute_statement(
      db, "INSERT OR IGNORE INTO threat_controls (threat_id, control_id) VALUES (?1, ?2)",
      {threat_id, control_id});
  if (!linked) return linked.error();
  return Done{};
}

Status update_threat(sqlite3* db, std::int32_t id, std::string_view name,
                     const std::optional<std::string>& description, std::string_view type,
                     std::string_view severity, std::string_view frecuencia,
                     std::int32_t asset_id) {
  // The id binds as ?7, last in the list, after the six column values.
  auto updated = execute_statement(
      db,
      "UPDATE threats \n        SET name = ?1, description = ?2, type = ?3, severity = ?4, "
      "frecuencia = ?5, asset_id = ?6 \n        WHERE id = ?7",
      {name, description, type, severity, frecuencia, asset_id, id});
  if (!updated) return updated.error();
  return Done{};
}

Status delete_threat(sqlite3* db, std::int32_t id) {
  auto deleted = execute_statement(db, "DELETE FROM threats WHERE id = ?1", {id});
  if (!deleted) return deleted.error();
  return Done{};
}

}  // namespace corvantis::db
