/*
 * Maps each DashboardQuery to a fixed COUNT statement, assembled at compile time from shared macro
 * fragments. Each statement runs with the account id bound as ?1, and its single result column is
 * read as a 32-bit count. Threat and applied-control counts reach the account only through the
 * asset they join to.
 */
#include "db/dashboard.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {

// Adjacent string literals join at compile time, so a filter placed after THREAT_SHAPE extends its
// WHERE clause with AND. The INNER JOIN leaves out threats with a NULL asset_id, such as the
// seeded catalogue rows.
#define THREAT_SHAPE                          \
  "SELECT COUNT(*)\n        FROM threats t\n" \
  "        INNER JOIN activos a ON t.asset_id = a.id\n        WHERE a.user_id = ?1"
#define CONTROL_SHAPE                                            \
  "SELECT COUNT(*) FROM controls_applied ca\n"                   \
  "        INNER JOIN activos a ON ca.asset_id = a.id\n        " \
  "WHERE a.user_id = ?1"
// SQLite's built-in LOWER folds only ASCII letters, so 'Crítico' becomes 'crítico' while the
// accented letter stays as written; the second spelling matches the unaccented form.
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
// The LEFT JOIN keeps an asset with no applied control as one row with NULL ca columns; the IS
// NULL test keeps only those rows, so each such asset counts once.
constexpr const char* dashboard_query_activos_sin_controles =
    "SELECT COUNT(*) FROM activos a\n        "
    "LEFT JOIN controls_applied ca ON a.id = ca.asset_id\n        "
    "WHERE a.user_id = ?1 AND ca.id IS NULL";

#undef THREAT_SHAPE
#undef CONTROL_SHAPE
#undef CRITICAL

const char* statement_of(DashboardQuery query) {
  switch (query) {
    case DashboardQuery::total_activos:
      return dashboard_query_total_activos;
    case DashboardQuery::total_amenazas:
      return dashboard_query_total_amenazas;
    case DashboardQuery::total_riesgos:
      return dashboard_query_total_riesgos;
    case DashboardQuery::total_controles:
      return dashboard_query_total_controles;
    case DashboardQuery::controles_implementados:
      return dashboard_query_controles_implementados;
    case DashboardQuery::controles_pendientes:
      return dashboard_query_controles_pendientes;
    case DashboardQuery::riesgos_critico:
      return dashboard_query_riesgos_critico;
    case DashboardQuery::riesgos_alto:
      return dashboard_query_riesgos_alto;
    case DashboardQuery::riesgos_medio:
      return dashboard_query_riesgos_medio;
    case DashboardQuery::riesgos_bajo:
      return dashboard_query_riesgos_bajo;
    case DashboardQuery::activos_sin_controles:
      return dashboard_query_activos_sin_controles;
  }
  // Reached only for a value outside the enumerators, which runs the asset count.
  return dashboard_query_total_activos;
}

}  // namespace

Result<std::int32_t> dashboard_count(sqlite3* db, DashboardQuery query, std::int32_t user_id) {
  // COUNT(*) without GROUP BY yields exactly one row, so query_row always has a row to read.
  return query_row(db, statement_of(query), {user_id},
                   [](const Row& row) { return row_get_i32(row, 0); });
}

}  // namespace corvantis::db
