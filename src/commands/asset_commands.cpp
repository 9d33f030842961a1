/*
 * Asset commands: each takes the DbState lock, checks rights through access.h, then makes one
 * store call, so no other command can change the row between the check and the statement.
 */
#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/replies.h"
#include "db/activos.h"

namespace corvantis::commands {

namespace {
db::ActivoFields fields_of(const ActivoArgs& a) {
  // Positional: the order must match the member order of db::ActivoFields, or values land in the
  // wrong fields.
  return {a.name, a.type, a.category, a.owner, a.criticality, a.status, a.last_update};
}
}  // namespace

CommandReply crear_activo(Context& c, const ActivoArgs& a, std::int32_t user_id) {
  DbLock lock(c.state);
  // Ties user_id to the session, so an asset is created only for the logged-in account.
  if (auto denied = check_account(c.session, user_id)) return CommandReply::reject(*denied);
  auto id = db::insert_activo(lock.db(), fields_of(a), user_id);
  if (!id) return store_failure(id.error());
  return CommandReply::resolve(reply_json(id.value()));
}

CommandReply get_activos_by_user(Context& c, std::int32_t user_id) {
  DbLock lock(c.state);
  if (auto denied = check_account(c.session, user_id)) return CommandReply::reject(*denied);
  return list_reply(
      [&](const auto& sink) { return db::activos_by_user(lock.db(), user_id, sink); });
}

CommandReply editar_activo(Context& c, std::int32_t id, const ActivoArgs& a) {
  DbLock lock(c.state);
  if (auto denied = check_asset(lock.db(), c.session, id)) return CommandReply::reject(*denied);
  // For an id without an asset the check passes and the update touches no row, still yielding
  // null.
  return null_or_failure(db::update_activo(lock.db(), id, fields_of(a)));
}

CommandReply eliminar_activo(Context& c, std::int32_t id) {
  DbLock lock(c.state);
  if (auto denied = check_asset(lock.db(), c.session, id)) return CommandReply::reject(*denied);
  return null_or_failure(db::delete_activo(lock.db(), id));
}

}  // namespace corvantis::commands
