#include "db/threats.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
constexpr const char* kThreatsByAsset =
    "SELECT id, name, description, type, severity, frecuencia, asset_id\n        "
    "FROM threats WHERE asset_id = ?1";

Result<Threat> read_threat(const Row& row) {
  Threat t;
  auto read =
      read_columns(row, t.id, t.name, t.description, t.type_, t.severity, t.frecuencia, t.asset_id);
  if (!read) return read.error();
  return t;
}
}  // namespace

Result<std::int64_t> insert_threat(sqlite3* db, std::string_view name,
                                   const std::optional<std::string>& description,
                                   std::string_view type, std::string_view severity,
                                   std::string_view frecuencia, std::int32_t asset_id) {
  auto inserted = execute_statement(
      db,
      "INSERT INTO threats (name, description, type, severity, frecuencia, asset_id)\n        "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      {name, description, type, severity, frecuencia, asset_id});
  if (!inserted) return inserted.error();
  return last_insert_rowid(db);
}

Result<std::vector<Threat>> threats_by_asset(sqlite3* db, std::int32_t asset_id) {
  return query_list(db, kThreatsByAsset, {asset_id}, read_threat);
}

Status each_threat_by_asset(sqlite3* db, std::int32_t asset_id,
                            const std::function<void(const ThreatView&)>& sink) {
  return query_each(db, kThreatsByAsset, {asset_id}, [&](const Row& row) -> Status {
    ThreatView t;
    auto read = read_view_columns(row, t.id, t.name, t.description, t.type_, t.severity,
                                  t.frecuencia, t.asset_id);
    if (read) sink(t);
    return read;
  });
}

}  // namespace corvantis::db
