#include "db/controls.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
Result<Control> read_control(const Row& row) {
  Control control;
  auto id = row_get_i32(row, 0);
  if (!id) return id.error();
  control.id = id.value();
  std::string* texts[] = {&control.name, &control.description, &control.type_,
                          &control.threat_type};
  for (int i = 0; i < 4; ++i) {
    auto text = row_get_string(row, i + 1);
    if (!text) return text.error();
    *texts[i] = std::move(text).value();
  }
  return control;
}

Result<ControlApplied> read_control_applied(const Row& row) {
  ControlApplied applied;
  std::int32_t* ids[] = {&applied.id, &applied.control_id};
  for (int i = 0; i < 2; ++i) {
    auto id = row_get_i32(row, i);
    if (!id) return id.error();
    *ids[i] = id.value();
  }
  auto name = row_get_string(row, 2);
  if (!name) return name.error();
  applied.control_name = std::move(name).value();
  std::int32_t* refs[] = {&applied.threat_id, &applied.asset_id};
  for (int i = 0; i < 2; ++i) {
    auto id = row_get_i32(row, i + 3);
    if (!id) return id.error();
    *refs[i] = id.value();
  }
  auto status = row_get_string(row, 5);
  if (!status) return status.error();
  applied.status = std::move(status).value();
  return applied;
}
}  // namespace

Result<std::vector<Control>> controls_by_threat_type(sqlite3* db, std::string_view threat_type) {
  return query_list(
      db, "SELECT id, name, description, type, threat_type FROM controls WHERE threat_type = ?1",
      {threat_type}, read_control);
}

Result<std::vector<Control>> controls_by_threat(sqlite3* db, std::int32_t threat_id) {
  return query_list(db,
                    "SELECT c.id, c.name, c.description, c.type, c.threat_type\n"
                    "         FROM controls c\n"
                    "         INNER JOIN threat_controls tc ON c.id = tc.control_id\n"
                    "         WHERE tc.threat_id = ?1",
                    {threat_id}, read_control);
}

Result<std::vector<ControlApplied>> controls_applied_by_threat(sqlite3* db,
                                                               std::int32_t threat_id) {
  return query_list(db,
                    "SELECT ca.id, c.id, c.name, ca.threat_id, ca.asset_id, ca.status\n"
                    "         FROM controls_applied ca\n"
                    "         JOIN controls c ON c.id = ca.control_id\n"
                    "         WHERE ca.threat_id = ?1",
                    {threat_id}, read_control_applied);
}

}  // namespace corvantis::db
