/*
 * Implements the threat commands. Each one takes the DbState lock for its body and refuses ids the
 * session may not reach through check_asset or check_threat. It then calls the db layer and wraps
 * the outcome as a CommandReply. Creation also copies the control links of a catalogue threat of
 * the same name onto the new row.
 */
#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/replies.h"
#include "db/threats.h"

namespace corvantis::commands {

CommandReply crear_amenaza(Context& c, const ThreatArgs& a, std::int32_t asset_id) {
  // The record for the reply is built before the lock is taken; its id is filled in once the
  // insert yields one.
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
    auto catalogue_id = db::catalogue_threat_id_by_name(db, a.name);
    if (!catalogue_id) return store_failure(catalogue_id.error());
    if (catalogue_id.value()) {
      auto control_ids = db::linked_control_ids(db, *catalogue_id.value());
      if (!control_ids) return store_failure(control_ids.error());
      for (std::int32_t control_id : control_ids.value()) {
        auto linked = db::link_threat_control_if_missing(db, threat.id, control_id);
        if (!linked) return store_failure(linked.error());
      }
    }
  }
  // The lock's scope ends at the closing brace above, so the JSON reply is built without holding
  // it.
  return CommandReply::resolve(reply_json(threat));
}

CommandReply obtener_amenazas_por_activo(Context& c, std::int32_t asset_id) {
  DbLock lock(c.state);
  if (auto denied = check_asset(lock.db(), c.session, asset_id))
    return CommandReply::reject(*denied);
  return list_reply(
      [&](const auto& sink) { return db::threats_by_asset(lock.db(), asset_id, sink); });
}

CommandReply editar_amenaza(Context& c, std::int32_t id, const ThreatArgs& a,
                            std::int32_t asset_id) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, id, false))
    return CommandReply::reject(*denied);
  // Both the threat as it stands and the target asset must pass, so a threat cannot be moved onto
  // an asset the session may not reach.
  if (auto denied = check_asset(lock.db(), c.session, asset_id))
    return CommandReply::reject(*denied);
  return null_or_failure(db::update_threat(lock.db(), id, a.name, a.description, a.type, a.severity,
                                           a.frecuencia, asset_id));
}

CommandReply eliminar_amenaza(Context& c, std::int32_t id) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, id, false))
    return CommandReply::reject(*denied);
  return null_or_failure(db::delete_threat(lock.db(), id));
}

}  // namespace corvantis::commands
