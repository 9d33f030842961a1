#include <cmath>
#include <limits>

#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/replies.h"
#include "db/statement.h"

namespace corvantis::commands {

namespace {

#define THREAT_SHAPE                          \
  "SELECT COUNT(*)\n        FROM threats t\n" \
  "        INNER JOIN activos a ON t.asset_id = a.id\n        WHERE a.user_id = ?1"
#define CONTROL_SHAPE                                            \
  "SELECT COUNT(*) FROM controls_applied ca\n"                   \
  "        INNER JOIN activos a ON ca.asset_id = a.id\n        " \
  "WHERE a.user_id = ?1"
#define CRITICAL " AND (LOWER(t.severity) = 'crítico' OR LOWER(t.severity) = 'critico')"

constexpr const char* dashboard_query_total_activos =
    "SELECT COUNT(*) FROM activos WHERE user_id = ?1";
constexpr const char* dashboard_query_total_amenazas = THREAT_SHAPE;
constexpr const char* dashboard_query_total_riesgos = THREAT_SHAPE CRITICAL;
constexpr const char* dashboard_query_total_controles = CONTROL_SHAPE;
constexpr const char* dashboard_query_controles_implementados =
    CONTROL_SHAPE " AND (LOWER(ca.status) = 'implementado' OR LOWER(ca.status) = 'verificado')";
constexpr const char* dashboard_query_controles_pendientes =
    CONTROL_SHAPE " AND LOWER(ca.status) = 'pendiente'";
constexpr const char* dashboard_query_riesgos_critico = THREAT_SHAPE CRITICAL;
constexpr const char* dashboard_query_riesgos_alto = THREAT_SHAPE " AND t.severity = 'Alto'";
constexpr const char* dashboard_query_riesgos_medio = THREAT_SHAPE " AND t.severity = 'Medio'";
constexpr const char* dashboard_query_riesgos_bajo = THREAT_SHAPE " AND t.severity = 'Bajo'";
constexpr const char* dashboard_query_activos_sin_controles =
    "SELECT COUNT(*) FROM activos a\n        "
    "LEFT JOIN controls_applied ca ON a.id = ca.asset_id\n        "
    "WHERE a.user_id = ?1 AND ca.id IS NULL";

#undef THREAT_SHAPE
#undef CONTROL_SHAPE
#undef CRITICAL

// One figure; any failure (prepare, bind, no row, not a 32-bit integer) gives 0.
std::int32_t count(sqlite3* db, const char* sql, std::int32_t user_id) {
  auto value =
      db::query_row(db, sql, {user_id}, [](const db::Row& row) { return db::row_get_i32(row, 0); });
  return value ? value.value() : 0;
}

}  // namespace

std::int32_t compliance_percentage(std::int32_t total, std::int32_t implemented) {
  if (total <= 0) return 0;
  double percent = static_cast<double>(implemented) / static_cast<double>(total) * 100.0;
  double rounded = std::round(percent);  // halfway cases away from zero
  if (std::isnan(rounded)) return 0;
  if (rounded <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  if (rounded >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

CommandReply obtener_resumen_dashboard(Context& c, std::int32_t user_id) {
  DashboardSummary s;
  {
    DbLock lock(c.state);
    if (auto denied = check_account(c.session, user_id)) return CommandReply::reject(*denied);
    sqlite3* db = lock.db();
    s.total_activos = count(db, dashboard_query_total_activos, user_id);
    s.total_amenazas = count(db, dashboard_query_total_amenazas, user_id);
    s.total_riesgos = count(db, dashboard_query_total_riesgos, user_id);
    s.total_controles = count(db, dashboard_query_total_controles, user_id);
    std::int32_t implemented = count(db, dashboard_query_controles_implementados, user_id);
    s.cumplimiento_general = compliance_percentage(s.total_controles, implemented);
    s.controles_pendientes = count(db, dashboard_query_controles_pendientes, user_id);
    s.riesgos_critico = count(db, dashboard_query_riesgos_critico, user_id);
    s.riesgos_alto = count(db, dashboard_query_riesgos_alto, user_id);
    s.riesgos_medio = count(db, dashboard_query_riesgos_medio, user_id);
    s.riesgos_bajo = count(db, dashboard_query_riesgos_bajo, user_id);
    s.activos_sin_controles = count(db, dashboard_query_activos_sin_controles, user_id);
    s.tiempo_promedio_respuesta = 0.0;
  }
  return CommandReply::resolve(reply_json(s));
}

}  // namespace corvantis::commands
