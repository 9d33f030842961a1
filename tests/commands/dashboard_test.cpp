// The dashboard summary: figures per account, case rules and the compliance rounding.

#include "commands/bodies.h"
#include "fixture.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

struct Compliance {
  int total, implemented, percent;
};

TEST(CompliancePercentage, DivideThenMultiplyRoundHalfAway) {
  const Compliance cases[] = {{0, 0, 0},   {8, 1, 13},   {8, 5, 63},    {3, 1, 33},
                              {3, 2, 67},  {40, 23, 57}, {200, 29, 14}, {200, 113, 56},
                              {5, 5, 100}, {-1, 0, 0},   {7, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(compliance_percentage(c.total, c.implemented), c.percent)
        << c.implemented << "/" << c.total;
}

TEST_F(CommandTest, DashboardOfAnEmptyAccount) {
  log_in_as(add_user("a@x.co"));
  EXPECT_EQ(
      ok("obtener_resumen_dashboard", {{"userId", 1}}),
      R"({"total_activos":0,"total_amenazas":0,"total_riesgos":0,"total_controles":0,"controles_pendientes":0,"riesgos_critico":0,"riesgos_alto":0,"riesgos_medio":0,"riesgos_bajo":0,"activos_sin_controles":0,"cumplimiento_general":0,"tiempo_promedio_respuesta":0.0})");
}

TEST_F(CommandTest, DashboardFiguresAcrossTwoAccounts) {
  std::int32_t a = add_user("a@x.co");
  std::int32_t b = add_user("b@x.co");
  std::int32_t a1 = add_asset(a), a2 = add_asset(a), a3 = add_asset(a);
  std::int32_t b1 = add_asset(b);
  // Severities: critical counts ASCII-case-insensitively, the others exactly.
  std::int32_t t = add_threat(a1, "Crítico");
  for (const char* severity :
       {"crítico", "CRITICO", "Critico", "CRÍTICO", "Alto", "alto", "Medio", "Bajo", "BAJO"})
    add_threat(a1, severity);
  std::int32_t tb = add_threat(b1, "Alto");
  // Statuses on a1: 2 pending, 1 implemented, 1 verified (other case), 1 other text.
  for (const char* status : {"Pendiente", "PENDIENTE", "Implementado", "vErIfIcAdO", "Otro"})
    add_applied(t, a1, status);
  // An applied control on another account's asset counts there, whatever its threat.
  add_applied(t, b1, "Implementado");
  add_applied(tb, b1, "Pendiente");
  (void)a2;
  (void)a3;

  log_in_as(a);
  auto s = json::parse(ok("obtener_resumen_dashboard", {{"userId", a}}));
  EXPECT_EQ(s["total_activos"], 3);
  EXPECT_EQ(s["total_amenazas"], 10);
  EXPECT_EQ(s["total_riesgos"], 4);
  EXPECT_EQ(s["riesgos_critico"], 4);
  EXPECT_EQ(s["riesgos_alto"], 1);
  EXPECT_EQ(s["riesgos_medio"], 1);
  EXPECT_EQ(s["riesgos_bajo"], 1);
  EXPECT_EQ(s["total_controles"], 5);
  EXPECT_EQ(s["controles_pendientes"], 2);
  EXPECT_EQ(s["cumplimiento_general"], 40);
  EXPECT_EQ(s["activos_sin_controles"], 2);

  log_in_as(b);
  s = json::parse(ok("obtener_resumen_dashboard", {{"userId", b}}));
  EXPECT_EQ(s["total_activos"], 1);
  EXPECT_EQ(s["total_amenazas"], 1);
  EXPECT_EQ(s["riesgos_alto"], 1);
  EXPECT_EQ(s["total_controles"], 2);
  EXPECT_EQ(s["controles_pendientes"], 1);
  EXPECT_EQ(s["cumplimiento_general"], 50);
  EXPECT_EQ(s["activos_sin_controles"], 0);
}

TEST_F(CommandTest, DashboardFailedQueryGivesZero) {
  std::int32_t a = add_user("a@x.co");
  std::int32_t a1 = add_asset(a);
  add_threat(a1, "Alto");
  ASSERT_TRUE(db::execute_statement(db(), "DROP TABLE controls_applied").ok());
  log_in_as(a);
  auto s = json::parse(ok("obtener_resumen_dashboard", {{"userId", a}}));
  EXPECT_EQ(s["total_activos"], 1);
  EXPECT_EQ(s["riesgos_alto"], 1);
  EXPECT_EQ(s["total_controles"], 0);
  EXPECT_EQ(s["activos_sin_controles"], 0);
  EXPECT_EQ(s["cumplimiento_general"], 0);
}

}  // namespace
}  // namespace corvantis::commands::testing
