#pragma once
// The dashboard's counts of one account, each one statement of its own.

#include <sqlite3.h>

#include <cstdint>

#include "db/store_error.h"

namespace corvantis::db {

// The eleven counts, by what they count among the account's rows: threats and applied controls
// belong to the account that owns their own asset.
enum class DashboardQuery {
  total_activos,            // assets
  total_amenazas,           // threats
  total_riesgos,            // threats whose severity is 'crítico' or 'critico' after LOWER
  total_controles,          // applied controls
  controles_implementados,  // applied controls 'implementado' or 'verificado' after LOWER
  controles_pendientes,     // applied controls 'pendiente' after LOWER
  riesgos_critico,          // as total_riesgos
  riesgos_alto,             // threats whose severity is exactly 'Alto'
  riesgos_medio,            // exactly 'Medio'
  riesgos_bajo,             // exactly 'Bajo'
  activos_sin_controles,    // assets that no applied control names
};

// Runs one count for account `user_id` (0 for an id without an account). Yields the count, or
// the failure of preparing, stepping or reading it as a 32-bit integer.
Result<std::int32_t> dashboard_count(sqlite3* db, DashboardQuery query, std::int32_t user_id);

}  // namespace corvantis::db
