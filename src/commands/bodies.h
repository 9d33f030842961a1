#pragma once
// The bodies of the eighteen commands. Each takes the DbState lock for its whole length, checks
// the access rights before its first statement, and answers with a reply or an error text. The
// rights are access.h's: "Acceso denegado" without a login, or for a row of another account. A
// store failure answers its display text; a write that fails leaves what was written before it.

#include <cstdint>
#include <optional>
#include <string>

#include "commands/state.h"
#include "shell/ipc/ipc.h"

namespace corvantis::commands {

struct Context {
  DbState& state;
  LoginSession& session;
};

using shell::CommandReply;

// Stores a new account with its password's argon2id hash; needs no login. Yields null; "No se pudo
// proteger la contraseña" when hashing fails, the engine failure for an e-mail already taken.
CommandReply registrar_usuario(Context& c, const std::string& email, const std::string& password,
                               const std::string& nombre_empresa, const std::string& nit);
// Ends the session, then logs the account in when the password matches. Yields the account
// without its credential, or null for an unknown e-mail or a wrong password (same cost for both).
CommandReply login_usuario(Context& c, const std::string& email, const std::string& password);

struct ActivoArgs {
  std::string name, type, category, owner, criticality, status, last_update;
};
// Adds an asset to account `user_id`, the one logged in. Yields the new id.
CommandReply crear_activo(Context& c, const ActivoArgs& a, std::int32_t user_id);
// The assets of account `user_id`, the one logged in, in ascending id.
CommandReply get_activos_by_user(Context& c, std::int32_t user_id);
// Rewrites the fields of the account's asset `id`. Yields null, also for an id without an asset.
CommandReply editar_activo(Context& c, std::int32_t id, const ActivoArgs& a);
// Deletes the account's asset `id`. Yields null; the engine failure while threats or applied
// controls refer to it.
CommandReply eliminar_activo(Context& c, std::int32_t id);

struct ThreatArgs {
  std::string name;
  std::optional<std::string> description;
  std::string type, severity, frecuencia;
};
// Adds a threat to the account's asset `asset_id` and links it to the controls of the catalogue
// threat of the same name. Yields the new threat; a failed link leaves the threat in place.
CommandReply crear_amenaza(Context& c, const ThreatArgs& a, std::int32_t asset_id);
// The threats of the account's asset `asset_id`, in ascending id.
CommandReply obtener_amenazas_por_activo(Context& c, std::int32_t asset_id);
// Rewrites the account's threat `id`, moving it to the account's asset `asset_id`. Yields null.
CommandReply editar_amenaza(Context& c, std::int32_t id, const ThreatArgs& a,
                            std::int32_t asset_id);
// Deletes the account's threat `id`. Yields null; the engine failure while rows refer to it.
CommandReply eliminar_amenaza(Context& c, std::int32_t id);

// Applies control `control_id` (catalogue or custom) to the account's threat and asset, status
// "Pendiente". Yields the applied control's new id.
CommandReply aplicar_control(Context& c, std::int32_t control_id, std::int32_t threat_id,
                             std::int32_t asset_id);
// The controls for threats of type `threat_type`, catalogue and custom; needs no login.
CommandReply obtener_controles_por_tipo(Context& c, const std::string& threat_type);
// The controls applied to the account's threat `threat_id`, with their names and statuses.
CommandReply obtener_controles_aplicados(Context& c, std::int32_t threat_id);
// Sets the status of the account's applied control `id`. Yields null.
CommandReply actualizar_estado_control(Context& c, std::int32_t id, const std::string& status);
// Deletes the account's applied control `id`. Yields null.
CommandReply eliminar_control_aplicado(Context& c, std::int32_t id);
// The controls linked to threat `threat_id`: the account's own or one of the catalogue.
CommandReply obtener_controles_por_amenaza(Context& c, std::int32_t threat_id);
// Adds a custom control (shared by every account) and links it to the account's threat. Yields the
// new control's id; a failed link leaves the control, unlinked.
CommandReply agregar_control_personalizado(Context& c, std::int32_t threat_id,
                                           const std::string& name, const std::string& description,
                                           const std::string& type, const std::string& threat_type);

// The dashboard's figures for account `user_id`, the one logged in; a figure whose read fails is 0.
CommandReply obtener_resumen_dashboard(Context& c, std::int32_t user_id);

// The compliance percentage from the applied-control count and the implemented or verified count:
// divide first, then multiply by 100, round half away from zero, saturate to 32 bits.
std::int32_t compliance_percentage(std::int32_t total, std::int32_t implemented);

}  // namespace corvantis::commands
