#pragma once
// The bodies of the eighteen commands. Each takes the DbState lock for its whole length, checks
// the access rights before its first statement, and answers with a reply or an error text.

#include <cstdint>
#include <optional>
#include <string>

#include "commands/state.h"
#include "shell/ipc.h"

namespace corvantis::commands {

struct Context {
  DbState& state;
  LoginSession& session;
};

using shell::CommandReply;

CommandReply registrar_usuario(Context& c, const std::string& email, const std::string& password,
                               const std::string& nombre_empresa, const std::string& nit);
CommandReply login_usuario(Context& c, const std::string& email, const std::string& password);

struct ActivoArgs {
  std::string name, type, category, owner, criticality, status, last_update;
};
CommandReply crear_activo(Context& c, const ActivoArgs& a, std::int32_t user_id);
CommandReply get_activos_by_user(Context& c, std::int32_t user_id);
CommandReply editar_activo(Context& c, std::int32_t id, const ActivoArgs& a);
CommandReply eliminar_activo(Context& c, std::int32_t id);

struct ThreatArgs {
  std::string name;
  std::optional<std::string> description;
  std::string type, severity, frecuencia;
};
CommandReply crear_amenaza(Context& c, const ThreatArgs& a, std::int32_t asset_id);
CommandReply obtener_amenazas_por_activo(Context& c, std::int32_t asset_id);
CommandReply editar_amenaza(Context& c, std::int32_t id, const ThreatArgs& a,
                            std::int32_t asset_id);
CommandReply eliminar_amenaza(Context& c, std::int32_t id);

CommandReply aplicar_control(Context& c, std::int32_t control_id, std::int32_t threat_id,
                             std::int32_t asset_id);
CommandReply obtener_controles_por_tipo(Context& c, const std::string& threat_type);
CommandReply obtener_controles_aplicados(Context& c, std::int32_t threat_id);
CommandReply actualizar_estado_control(Context& c, std::int32_t id, const std::string& status);
CommandReply eliminar_control_aplicado(Context& c, std::int32_t id);
CommandReply obtener_controles_por_amenaza(Context& c, std::int32_t threat_id);
CommandReply agregar_control_personalizado(Context& c, std::int32_t threat_id,
                                           const std::string& name, const std::string& description,
                                           const std::string& type, const std::string& threat_type);

CommandReply obtener_resumen_dashboard(Context& c, std::int32_t user_id);

// The compliance percentage from the applied-control count and the implemented or verified count:
// divide first, then multiply by 100, round half away from zero, saturate to 32 bits.
std::int32_t compliance_percentage(std::int32_t total, std::int32_t implemented);

}  // namespace corvantis::commands
