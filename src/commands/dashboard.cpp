/*
 * Builds the dashboard summary: under one DbState lock it checks that user_id is the logged-in
 * account, reads each figure with its own query, derives the compliance percentage from two of
 * them, and serialises the summary after the lock is released.
 */
#include "db/dashboard.h"

#include <cmath>
#include <limits>

#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/replies.h"

namespace corvantis::commands {

namespace {

// One figure; any failure (prepare, bind, no row, not a 32-bit integer) gives 0.
std::int32_t count(sqlite3* db, db::DashboardQuery query, std::int32_t user_id) {
  auto value = db::dashboard_count(db, query, user_id);
  return value ? value.value() : 0;
}

}  // namespace

std::int32_t compliance_percentage(std::int32_t total, std::int32_t implemented) {
  // No applied controls, or a negative count, gives 0 instead of a division by zero.
  if (total <= 0) return 0;
  // Example: total 8, implemented 1 gives 0.125 * 100 = 12.5, rounded to 13; total 3, implemented
  // 2 gives 66.67, rounded to 67.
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
    using Q = db::DashboardQuery;
    s.total_activos = count(db, Q::total_activos, user_id);
    s.total_amenazas = count(db, Q::total_amenazas, user_id);
    s.total_riesgos = count(db, Q::total_riesgos, user_id);
    s.total_controles = count(db, Q::total_controles, user_id);
    std::int32_t implemented = count(db, Q::controles_implementados, user_id);
    // total_controles is the denominator, so a failed read of it (0) makes the percentage 0.
    s.cumplimiento_general = compliance_percentage(s.total_controles, implemented);
    s.controles_pendientes = count(db, Q::controles_pendientes, user_id);
    s.riesgos_critico = count(db, Q::riesgos_critico, user_id);
    s.riesgos_alto = count(db, Q::riesgos_alto, user_id);
    s.riesgos_medio = count(db, Q::riesgos_medio, user_id);
    s.riesgos_bajo = count(db, Q::riesgos_bajo, user_id);
    s.activos_sin_controles = count(db, Q::activos_sin_controles, user_id);
    // No query backs this figure; it is always sent as 0.0.
    s.tiempo_promedio_respuesta = 0.0;
  }
  return CommandReply::resolve(reply_json(s));
}

}  // namespace corvantis::commands
