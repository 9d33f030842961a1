#include <limits>
#include <vector>

#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/replies.h"
#include "db/controls.h"
#include "db/statement.h"

namespace corvantis::commands {

namespace {

constexpr const char* kApplyControl =
    "INSERT INTO controls_applied (control_id, threat_id, asset_id, status)\n        "
    "VALUES (?1, ?2, ?3, 'Pendiente')";
constexpr const char* kUpdateStatus = "UPDATE controls_applied SET status = ?1 WHERE id = ?2";
constexpr const char* kDeleteApplied = "DELETE FROM controls_applied WHERE id = ?1";
constexpr const char* kInsertControl =
    "INSERT INTO controls (name, description, type, threat_type) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kInsertLink =
    "INSERT INTO threat_controls (threat_id, control_id) VALUES (?1, ?2)";

template <class Record>
CommandReply list_reply(db::Result<std::vector<Record>>&& found) {
  if (!found) return CommandReply::reject(found.error().display());
  return CommandReply::resolve(reply_json(found.value()));
}

}  // namespace

CommandReply aplicar_control(Context& c, std::int32_t control_id, std::int32_t threat_id,
                             std::int32_t asset_id) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, threat_id, false))
    return CommandReply::reject(*denied);
  if (auto denied = check_asset(lock.db(), c.session, asset_id))
    return CommandReply::reject(*denied);
  auto inserted =
      db::execute_statement(lock.db(), kApplyControl, {control_id, threat_id, asset_id});
  if (!inserted) return CommandReply::reject(inserted.error().display());
  return CommandReply::resolve(reply_json(db::last_insert_rowid(lock.db())));
}

CommandReply obtener_controles_por_tipo(Context& c, const std::string& threat_type) {
  db::Result<std::vector<db::Control>> found = db::StoreError::no_row();
  {
    DbLock lock(c.state);
    found = db::controls_by_threat_type(lock.db(), threat_type);
  }
  return list_reply(std::move(found));
}

CommandReply obtener_controles_aplicados(Context& c, std::int32_t threat_id) {
  db::Result<std::vector<db::ControlApplied>> found = db::StoreError::no_row();
  {
    DbLock lock(c.state);
    if (auto denied = check_threat(lock.db(), c.session, threat_id, false))
      return CommandReply::reject(*denied);
    found = db::controls_applied_by_threat(lock.db(), threat_id);
  }
  return list_reply(std::move(found));
}

CommandReply actualizar_estado_control(Context& c, std::int32_t id, const std::string& status) {
  DbLock lock(c.state);
  if (auto denied = check_applied_control(lock.db(), c.session, id))
    return CommandReply::reject(*denied);
  auto updated = db::execute_statement(lock.db(), kUpdateStatus, {status, id});
  if (!updated) return CommandReply::reject(updated.error().display());
  return CommandReply::resolve(null_reply());
}

CommandReply eliminar_control_aplicado(Context& c, std::int32_t id) {
  DbLock lock(c.state);
  if (auto denied = check_applied_control(lock.db(), c.session, id))
    return CommandReply::reject(*denied);
  auto deleted = db::execute_statement(lock.db(), kDeleteApplied, {id});
  if (!deleted) return CommandReply::reject(deleted.error().display());
  return CommandReply::resolve(null_reply());
}

CommandReply obtener_controles_por_amenaza(Context& c, std::int32_t threat_id) {
  db::Result<std::vector<db::Control>> found = db::StoreError::no_row();
  {
    DbLock lock(c.state);
    if (auto denied = check_threat(lock.db(), c.session, threat_id, true))
      return CommandReply::reject(*denied);
    found = db::controls_by_threat(lock.db(), threat_id);
  }
  return list_reply(std::move(found));
}

CommandReply agregar_control_personalizado(Context& c, std::int32_t threat_id,
                                           const std::string& name, const std::string& description,
                                           const std::string& type,
                                           const std::string& threat_type) {
  DbLock lock(c.state);
  if (auto denied = check_threat(lock.db(), c.session, threat_id, false))
    return CommandReply::reject(*denied);
  auto inserted =
      db::execute_statement(lock.db(), kInsertControl, {name, description, type, threat_type});
  if (!inserted) return CommandReply::reject(inserted.error().display());
  std::int64_t control_id = db::last_insert_rowid(lock.db());
  if (control_id < std::numeric_limits<std::int32_t>::min() ||
      control_id > std::numeric_limits<std::int32_t>::max())
    lock.fail("New control id does not fit 32 bits");
  // A second statement of its own: when the link fails, the control row stays, unlinked.
  auto linked = db::execute_statement(lock.db(), kInsertLink,
                                      {threat_id, static_cast<std::int32_t>(control_id)});
  if (!linked) return CommandReply::reject(linked.error().display());
  return CommandReply::resolve(reply_json(control_id));
}

}  // namespace corvantis::commands
