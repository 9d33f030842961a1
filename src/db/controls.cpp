/*
 * Runs the SQL behind controls, applied controls and threat-to-control links. The three list reads
 * go through query_each with a per-row decoder that hands each decoded view to the caller's sink.
 * The writes bind their arguments as numbered parameters and return an engine failure as the
 * error. The two inserts then read the new row id from the connection.
 */
#include "db/controls.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
constexpr const char* kControlsByThreatType =
    "SELECT id, name, description, type, threat_type FROM controls WHERE threat_type = ?1";
// UNIQUE(threat_id, control_id) keeps each control to one link row per threat, so the join yields
// each linked control once.
constexpr const char* kControlsByThreat =
    "SELECT c.id, c.name, c.description, c.type, c.threat_type\n"
    "         FROM controls c\n"
    "         INNER JOIN threat_controls tc ON c.id = tc.control_id\n"
    "         WHERE tc.threat_id = ?1";
// read_view_columns assigns columns by position, so ca.id must come first to land in c.id, and the
// catalogue c.id second to land in control_id.
constexpr const char* kControlsAppliedByThreat =
    "SELECT ca.id, c.id, c.name, ca.threat_id, ca.asset_id, ca.status\n"
    "         FROM controls_applied ca\n"
    "         JOIN controls c ON c.id = ca.control_id\n"
    "         WHERE ca.threat_id = ?1";

// Shared by both ControlView reads; each SQL text must select the five columns in the order
// read_view_columns takes them.
Status control_rows(sqlite3* db, const char* sql, Params params,
                    const std::function<void(const ControlView&)>& sink) {
  return query_each(db, sql, params, [&](const Row& row) -> Status {
    ControlView c;
    auto read = read_view_columns(row, c.id, c.name, c.description, c.type_, c.threat_type);
    // A row that fails to read is not passed to sink, and returning its failure stops the read.
    if (read) sink(c);
    return read;
  });
}

}  // namespace

Status controls_by_threat_type(sqlite3* db, std::string_view threat_type,
                               const std::function<void(const ControlView&)>& sink) {
  return control_rows(db, kControlsByThreatType, {threat_type}, sink);
}

Status controls_by_threat(sqlite3* db, std::int32_t threat_id,
                          const std::function<void(const ControlView&)>& sink) {
  return control_rows(db, kControlsByThreat, {threat_id}, sink);
}

Status controls_applied_by_threat(sqlite3* db, std::int32_t threat_id,
                                  const std::function<void(const ControlAppliedView&)>& sink) {
  return query_each(db, kControlsAppliedByThreat, {threat_id}, [&](const Row& row) -> Status {
    ControlAppliedView c;
    auto read = read_view_columns(row, c.id, c.control_id, c.control_name, c.threat_id, c.asset_id,
                                  c.status);
    if (read) sink(c);
    return read;
  });
}

Result<std::int64_t> insert_control_applied(sqlite3* db, std::int32_t control_id,
                                            std::int32_t threat_id, std::int32_t asset_id) {
  // The statement sets status itself to the same text the column default holds.
  auto inserted = execute_statement(
      db,
      "INSERT INTO controls_applied (control_id, threat_id, asset_id, status)\n        "
      "VALUES (?1, ?2, ?3, 'Pendiente')",
      {control_id, threat_id, asset_id});
  if (!inserted) return inserted.error();
  // last_insert_rowid reports the connection's latest insert, so it is read straight after the
  // statement.
  return last_insert_rowid(db);
}

Status update_control_applied_status(sqlite3* db, std::int32_t id, std::string_view status) {
  auto updated =
      execute_statement(db, "UPDATE controls_applied SET status = ?1 WHERE id = ?2", {status, id});
  if (!updated) return updated.error();
  return Done{};
}

Status delete_control_applied(sqlite3* db, std::int32_t id) {
  auto deleted = execute_statement(db, "DELETE FROM controls_applied WHERE id = ?1", {id});
  if (!deleted) return deleted.error();
  return Done{};
}

Result<std::int64_t> insert_control(sqlite3* db, std::string_view name,
                                    std::string_view description, std::string_view type,
                                    std::string_view threat_type) {
  auto inserted = execute_statement(
      db, "INSERT INTO controls (name, description, type, threat_type) VALUES (?1, ?2, ?3, ?4)",
      {name, description, type, threat_type});
  if (!inserted) return inserted.error();
  return last_insert_rowid(db);
}

Status link_threat_control(sqlite3* db, std::int32_t threat_id, std::int32_t control_id) {
  auto linked =
      execute_statement(db, "INSERT INTO threat_controls (threat_id, control_id) VALUES (?1, ?2)",
                        {threat_id, control_id});
  if (!linked) return linked.error();
  return Done{};
}

}  // namespace corvantis::db
