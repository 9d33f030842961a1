/*
 * Commands on controls, threats and applied controls. Each takes the DbState lock, checks the
 * threat, asset or applied control against the session, and runs its store calls under that same
 * lock; list replies pass a sink to the store call and list_reply builds the answer from the rows
 * it receives.
 */
#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/replies.h"
#include "db/controls.h"

namespace corvantis::commands {

CommandReply aplicar_control(Context& c, std::int32_t control_id, std::int32_t threat_id,
                             std::int32_t asset_id) {
  DbLock lock(c.state);
  // catalogue_ok is false: a control is applied only to a threat of the account's own assets,
  // never to a catalogue threat.
  if (auto denied = check_threat(lock.db(), c.session, threat_id, false))
    return CommandReply::reject(*denied);
  // The threat and the asset are checked separately, in that order; a rejected threat stops before
  // the asset is read.
  if (auto denied = check_asset(lock.db(), c.session, asset_id))
    return CommandReply::reject(*denied);
  auto id = db::insert_control_applied(lock.db(), control_id, threat_id, asset_id);
  if (!id) return store_failure(id.error());
  return CommandReply::resolve(reply_json(id.value()));
}

CommandReply obtener_controles_por_tipo(Context& c, const std::string& threat_type) {
  DbLock lock(c.state);
  // No session check: the lookup by threat type is open without a login.
  return list_reply(
      [&](const auto& sink) { return db::controls_by_threat_type(lock.db(), threat_type, sink); });
}

CommandReply obtener_controles_aplicados(Context& c, std::int32_t threat_id) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, threat_id, false))
    return CommandReply::reject(*denied);
  return list_reply(
      [&](const auto& sink) { return db::controls_applied_by_threat(lock.db(), threat_id, sink); });
}

CommandReply actualizar_estado_control(Context& c, std::int32_t id, const std::string& status) {
  DbLock lock(c.state);
  if (auto denied = check_applied_control(lock.db(), c.session, id))
    return CommandReply::reject(*denied);
  return null_or_failure(db::update_control_applied_status(lock.db(), id, status));
}

CommandReply eliminar_control_aplicado(Context& c, std::int32_t id) {
  DbLock lock(c.state);
  if (auto denied = check_applied_control(lock.db(), c.session, id))
    return CommandReply::reject(*denied);
  return null_or_failure(db::delete_control_applied(lock.db(), id));
}

CommandReply obtener_controles_por_amenaza(Context& c, std::int32_t threat_id) {
  DbLock lock(c.state);
  // catalogue_ok is true here, so the controls linked to a catalogue threat are readable as well
  // as those of the account's own threats.
  if (auto denied = check_threat(lock.db(), c.session, threat_id, true))
    return CommandReply::reject(*denied);
  return list_reply(
      [&](const auto& sink) { return db::controls_by_threat(lock.db(), threat_id, sink); });
}

CommandReply agregar_control_personalizado(Context& c, std::int32_t threat_id,
                                           const std::string& name, const std::string& description,
                                           const std::string& type,
                                           const std::string& threat_type) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, threat_id, false))
    return CommandReply::reject(*denied);
  auto inserted = db::insert_control(lock.db(), name, description, type, threat_type);
  if (!inserted) return store_failure(inserted.error());
  const std::int64_t control_id = inserted.value();
  // The store yields a 64-bit row id while the link call takes 32 bits, so narrow_row_id gets the
  // lock and the text for an id too wide.
  const std::int32_t link_control_id =
      narrow_row_id(lock, control_id, "New control id does not fit 32 bits");
  // A second statement of its own: when the link fails, the control row stays, unlinked.
  auto linked = db::link_threat_control(lock.db(), threat_id, link_control_id);
  if (!linked) return store_failure(linked.error());
  // The reply carries the id as inserted, the 64-bit value.
  return CommandReply::resolve(reply_json(control_id));
}

}  // namespace corvantis::commands
