#include "db/threats.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
Result<Threat> read_threat(const Row& row) {
  Threat threat;
  auto id = row_get_i32(row, 0);
  if (!id) return id.error();
  threat.id = id.value();
  auto name = row_get_string(row, 1);
  if (!name) return name.error();
  threat.name = std::move(name).value();
  auto description = row_get_optional_string(row, 2);
  if (!description) return description.error();
  threat.description = std::move(description).value();
  std::string* texts[] = {&threat.type_, &threat.severity, &threat.frecuencia};
  for (int i = 0; i < 3; ++i) {
    auto text = row_get_string(row, i + 3);
    if (!text) return text.error();
    *texts[i] = std::move(text).value();
  }
  auto asset_id = row_get_i32(row, 6);
  if (!asset_id) return asset_id.error();
  threat.asset_id = asset_id.value();
  return threat;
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
  return query_list(db,
                    "SELECT id, name, description, type, severity, frecuencia, asset_id\n        "
                    "FROM threats WHERE asset_id = ?1",
                    {asset_id}, read_threat);
}

}  // namespace corvantis::db
