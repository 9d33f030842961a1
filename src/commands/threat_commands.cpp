#include <vector>

#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/replies.h"
#include "db/statement.h"
#include "db/threats.h"

namespace corvantis::commands {

namespace {

constexpr const char* kCatalogueThreatIdByName =
    "SELECT id FROM threats WHERE name = ?1 AND asset_id IS NULL";
constexpr const char* kLinkedControls =
    "SELECT control_id FROM threat_controls WHERE threat_id = ?1";
constexpr const char* kLinkInsert =
    "INSERT OR IGNORE INTO threat_controls (threat_id, control_id) VALUES (?1, ?2)";
constexpr const char* kUpdateThreat =
    "UPDATE threats \n        SET name = ?1, description = ?2, type = ?3, severity = ?4, "
    "frecuencia = ?5, asset_id = ?6 \n        WHERE id = ?7";
constexpr const char* kDeleteThreat = "DELETE FROM threats WHERE id = ?1";

// The catalogue threat of that name, or nothing when the lookup fails in any way.
std::optional<std::int32_t> catalogue_threat_id_by_name(sqlite3* db, sqlite3_stmt* lookup,
                                                        const std::string& name) {
  if (!db::bind_params(db, lookup, {name})) return std::nullopt;
  auto stepped = db::step_row(db, lookup);
  if (!stepped || !stepped.value()) return std::nullopt;
  auto id = db::row_get_i32(db::Row{lookup}, 0);
  sqlite3_reset(lookup);
  if (!id) return std::nullopt;
  return id.value();
}

// Every readable control id of the list, in row order; unreadable rows are skipped and a failing
// step ends the collection with what it has.
std::vector<std::int32_t> next_linked_control_ids(sqlite3* db, sqlite3_stmt* list) {
  std::vector<std::int32_t> ids;
  for (;;) {
    auto stepped = db::step_row(db, list);
    if (!stepped || !stepped.value()) return ids;
    if (auto id = db::row_get_i32(db::Row{list}, 0)) ids.push_back(id.value());
  }
}

}  // namespace

CommandReply crear_amenaza(Context& c, const ThreatArgs& a, std::int32_t asset_id) {
  db::Threat threat{0, a.name, a.description, a.type, a.severity, a.frecuencia, asset_id};
  {
    DbLock lock(c.state);
    sqlite3* db = lock.db();
    if (auto denied = check_asset(db, c.session, asset_id)) return CommandReply::reject(*denied);
    auto inserted =
        db::insert_threat(db, a.name, a.description, a.type, a.severity, a.frecuencia, asset_id);
    if (!inserted) return store_failure(inserted.error());
    threat.id = narrow_row_id(lock, inserted.value(), "New row id does not fit 32 bits");

    // Copy the control links of the catalogue threat of the same name, if there is one.
    auto lookup = db::prepare_statement(db, kCatalogueThreatIdByName);
    if (!lookup) return store_failure(lookup.error());
    auto catalogue_id = catalogue_threat_id_by_name(db, lookup->get(), a.name);
    lookup.value().reset();  // finalised before the list query
    if (catalogue_id) {
      std::vector<std::int32_t> control_ids;
      {
        auto list = db::prepare_statement(db, kLinkedControls);
        if (!list) return store_failure(list.error());
        if (auto bound = db::bind_params(db, list->get(), {*catalogue_id}); !bound)
          return store_failure(bound.error());
        control_ids = next_linked_control_ids(db, list->get());
      }
      for (std::int32_t control_id : control_ids) {
        auto linked = db::execute_statement(db, kLinkInsert, {threat.id, control_id});
        if (!linked) return store_failure(linked.error());
      }
    }
  }
  return CommandReply::resolve(reply_json(threat));
}

CommandReply obtener_amenazas_por_activo(Context& c, std::int32_t asset_id) {
  DbLock lock(c.state);
  if (auto denied = check_asset(lock.db(), c.session, asset_id))
    return CommandReply::reject(*denied);
  return list_reply(
      [&](const auto& sink) { return db::each_threat_by_asset(lock.db(), asset_id, sink); });
}

CommandReply editar_amenaza(Context& c, std::int32_t id, const ThreatArgs& a,
                            std::int32_t asset_id) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, id, false))
    return CommandReply::reject(*denied);
  if (auto denied = check_asset(lock.db(), c.session, asset_id))
    return CommandReply::reject(*denied);
  return null_or_failure(db::execute_statement(
      lock.db(), kUpdateThreat,
      {a.name, a.description, a.type, a.severity, a.frecuencia, asset_id, id}));
}

CommandReply eliminar_amenaza(Context& c, std::int32_t id) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, id, false))
    return CommandReply::reject(*denied);
  return null_or_failure(db::execute_statement(lock.db(), kDeleteThreat, {id}));
}

}  // namespace corvantis::commands
