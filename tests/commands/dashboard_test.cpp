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
  std::int32_t t = add_threat(a1, "Crítico");
  for (const char* severity :
       {"crítico", "CRITICO", "Critico", "CRÍTICO", "Alto", "alto", "Medio", "Bajo", "BAJO"})
    add_threat(a1, severity);
  // a2 has a threat but no applied control, a3 neither: both count as assets without controls.
  add_threat(a2, "Medio");
  std::int32_t tb = add_threat(b1, "Alto");
  // Statuses on a1: 2 pending, 1 implemented, 1 verified (other case), 1 other text.
  for (const char* status : {"Pendiente", "PENDIENTE", "Implementado", "vErIfIcAdO", "Otro"})
    add_applied(t, a1, status);
  // An applied control on another account's asset counts there, whatever its threat.
  add_applied(t, b1, "Implementado");
  add_applied(tb, b1, "Pendiente");
  (void)a3;

  log_in_as(a);
  auto s = json::parse(ok("obtener_resumen_dashboard", {{"userId", a}}));
  EXPECT_EQ(s["total_activos"], 3);
  EXPECT_EQ(s["total_amenazas"], 11);
  EXPECT_EQ(s["total_riesgos"], 4);
  EXPECT_EQ(s["riesgos_critico"], 4);
  EXPECT_EQ(s["riesgos_alto"], 1);
  EXPECT_EQ(s["riesgos_medio"], 2);
  EXPECT_EQ(s["riesgos_bajo"], 1);
  EXPECT_EQ(s["total_controles"], 5);
  EXPECT_EQ(s["controles_pendientes"], 2);
  EXPECT_EQ(s["cumplimiento_general"], 40);
  EXPECT_EQ(s["activos_sin_controles"], 2)
      << "an asset with threats but no applied control is an asset without controls";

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

// Each severity on its own account: where it counts. Critical folds ASCII case only (an accented
// capital stays); high, medium and low compare the exact text, so no other case counts.
TEST_F(CommandTest, DashboardCountsEachSeverityUnderItsLevelOnly) {
  const struct {
    const char* severity;
    const char* level;  // the one level figure it counts in, or none
  } cases[] = {
      {"Crítico", "riesgos_critico"},
      {"crítico", "riesgos_critico"},
      {"CRíTICO", "riesgos_critico"},
      {"Critico", "riesgos_critico"},
      {"critico", "riesgos_critico"},
      {"CRITICO", "riesgos_critico"},
      {"CRÍTICO", nullptr},
      {"Alto", "riesgos_alto"},
      {"alto", nullptr},
      {"ALTO", nullptr},
      {"Medio", "riesgos_medio"},
      {"medio", nullptr},
      {"MEDIO", nullptr},
      {"Bajo", "riesgos_bajo"},
      {"bajo", nullptr},
      {"BAJO", nullptr},
  };
  const char* const levels[] = {"riesgos_critico", "riesgos_alto", "riesgos_medio", "riesgos_bajo"};
  for (const auto& c : cases) {
    std::int32_t user = add_user(std::string(c.severity) + "@x.co");
    add_threat(add_asset(user), c.severity);
    log_in_as(user);
    auto s = json::parse(ok("obtener_resumen_dashboard", {{"userId", user}}));
    EXPECT_EQ(s["total_amenazas"], 1) << c.severity;
    for (const char* level : levels)
      EXPECT_EQ(s[level], c.level != nullptr && std::string(c.level) == level ? 1 : 0)
          << "severity " << c.severity << " in " << level;
    EXPECT_EQ(s["total_riesgos"], s["riesgos_critico"]) << c.severity;
  }
}

// Each status on its own account: pending and compliance fold ASCII case; any other text counts
// only as an applied control.
TEST_F(CommandTest, DashboardCountsEachStatusUnderItsFigureOnly) {
  const struct {
    const char* status;
    int pending, compliance;
  } cases[] = {
      {"Pendiente", 1, 0},      {"pendiente", 1, 0},      {"PENDIENTE", 1, 0},
      {"Implementado", 0, 100}, {"IMPLEMENTADO", 0, 100}, {"implementado", 0, 100},
      {"Verificado", 0, 100},   {"VERIFICADO", 0, 100},   {"verificado", 0, 100},
      {"Pendiénte", 0, 0},      {"Implementada", 0, 0},   {"", 0, 0},
  };
  for (const auto& c : cases) {
    std::int32_t user = add_user(std::string(c.status) + "@x.co");
    std::int32_t asset = add_asset(user);
    add_applied(add_threat(asset), asset, c.status);
    log_in_as(user);
    auto s = json::parse(ok("obtener_resumen_dashboard", {{"userId", user}}));
    EXPECT_EQ(s["total_controles"], 1) << c.status;
    EXPECT_EQ(s["controles_pendientes"], c.pending) << "status '" << c.status << "'";
    EXPECT_EQ(s["cumplimiento_general"], c.compliance) << "status '" << c.status << "'";
    EXPECT_EQ(s["activos_sin_controles"], 0) << c.status;
  }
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
