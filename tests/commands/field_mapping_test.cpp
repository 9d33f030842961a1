// Every argument lands in its own column and every figure in its own key: the data differ in every
// field, ids included, so that a swapped bind position, column or key shows in the reply.

#include "fixture.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

// Builds accounts and another account's asset before the logged-in account acts, so that ids as
// well as texts differ between fields.
class FieldMapping : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The order of the calls fixes the ids: other_ is 1, the unused third account is 2 and user_
    // is 3.
    other_ = add_user("otro@x.co");
    add_user("tercero@x.co");
    user_ = add_user("ana@x.co");  // 3
    add_asset(other_, "Ajeno");    // asset ids of this account start at 2
    // From here on, commands act for user_.
    log_in_as(user_);
  }
  std::int32_t other_ = 0, user_ = 0;
};

TEST_F(FieldMapping, AssetEditWritesEachFieldToItsColumn) {
  // The reply "2" is the new asset's id, the first one free after other_'s asset. The edit below
  // targets the asset by that id.
  EXPECT_EQ(ok("crear_activo", {{"name", "Servidor"},
                                {"type", "Físico"},
                                {"category", "Hardware"},
                                {"owner", "TI"},
                                {"criticality", "Alto"},
                                {"status", "Activo"},
                                {"lastUpdate", "2024-05-01"},
                                {"userId", user_}}),
            "2");
  // Every value differs from the one crear_activo wrote. A column the edit leaves unchanged, or
  // fills from a neighbouring argument, therefore shows old or wrong text. The edit itself replies
  // null.
  EXPECT_EQ(ok("editar_activo", {{"id", 2},
                                 {"name", "Portátil"},
                                 {"type", "Lógico"},
                                 {"category", "Software"},
                                 {"owner", "Finanzas"},
                                 {"criticality", "Medio"},
                                 {"status", "Inactivo"},
                                 {"lastUpdate", "2025-03-04"}}),
            "null");
  // type is read back under the key type_ and lastUpdate under last_update, and the owner comes
  // back as user_id 3.
  EXPECT_EQ(
      ok("get_activos_by_user", {{"userId", user_}}),
      R"([{"id":2,"name":"Portátil","type_":"Lógico","category":"Software","owner":"Finanzas","criticality":"Medio","status":"Inactivo","last_update":"2025-03-04","user_id":3}])")
      << "editar_activo must write each argument to its own column of its own row";
}

TEST_F(FieldMapping, ThreatEditWritesEachFieldToItsColumn) {
  // Two assets of this account are made so that the edit can move the threat from one to the
  // other.
  std::int32_t first = add_asset(user_, "Primero");   // 2
  std::int32_t second = add_asset(user_, "Segundo");  // 3
  // The expected JSON spells asset_id 3, so this id is pinned before anything relies on it.
  ASSERT_EQ(second, 3);
  // The threat is created without a description, so only the edit can fill that column.
  ok("crear_amenaza", {{"name", "Fuga"},
                       {"type", "Humana"},
                       {"severity", "Alto"},
                       {"frecuencia", "Medio"},
                       {"assetId", first}});
  // 11 is the id the created threat receives in a fresh database.
  EXPECT_EQ(ok("editar_amenaza", {{"id", 11},
                                  {"name", "Inundación"},
                                  {"description", "Sótano"},
                                  {"type", "Natural"},
                                  {"severity", "Bajo"},
                                  {"frecuencia", "Crítico"},
                                  {"assetId", second}}),
            "null");
  // The first asset's list must be empty, because the edit moved the threat rather than copying
  // it.
  EXPECT_EQ(ok("obtener_amenazas_por_activo", {{"assetId", first}}), "[]");
  EXPECT_EQ(
      ok("obtener_amenazas_por_activo", {{"assetId", second}}),
      R"([{"id":11,"name":"Inundación","description":"Sótano","type_":"Natural","severity":"Bajo","frecuencia":"Crítico","asset_id":3}])")
      << "editar_amenaza must write each argument to its own column of its own row";
}

TEST_F(FieldMapping, ThreatsOnAssetsAreNeverASourceOfLinks) {
  std::int32_t asset = add_asset(user_);
  // This first threat on the asset gets id 11.
  ok("crear_amenaza", {{"name", "Bitácora"},
                       {"type", "Humana"},
                       {"severity", "Alto"},
                       {"frecuencia", "Medio"},
                       {"assetId", asset}});
  // A custom control for threat 11 replies with its new control id, 34, and is linked to that
  // threat.
  EXPECT_EQ(ok("agregar_control_personalizado", {{"threatId", 11},
                                                 {"name", "Revisión"},
                                                 {"description", "Semanal"},
                                                 {"type", "Procedimiento"},
                                                 {"threatType", "Humana"}}),
            "34");
  // A second threat with the same name on the same asset gets id 12. It must not inherit the link
  // just made for threat 11.
  ok("crear_amenaza", {{"name", "Bitácora"},
                       {"type", "Humana"},
                       {"severity", "Alto"},
                       {"frecuencia", "Medio"},
                       {"assetId", asset}});
  EXPECT_EQ(ok("obtener_controles_por_amenaza", {{"threatId", 12}}), "[]")
      << "only a catalogue threat (no asset) of the same name gives its links";
}

// Every figure of the summary differs from every other (but the two critical counts, which are
// one count), so that a swapped query, field or key shows.
TEST_F(FieldMapping, DashboardFiguresEachInTheirOwnKey) {
  // Eight assets are made, but only assets[0] receives threats and applied controls. The other
  // seven have none, which gives activos_sin_controles 7.
  std::vector<std::int32_t> assets;
  for (int i = 0; i < 8; ++i) assets.push_back(add_asset(user_));
  // 1+1+3+4+5+1+1 gives 16 threats. Of the three critical spellings, the reply counts 2.
  // riesgos_alto is 3, so the lowercase "alto" is not among them; riesgos_medio is 4 and
  // riesgos_bajo is 5. total_riesgos 2 repeats the critical count.
  const std::pair<const char*, int> severities[] = {{"Crítico", 1}, {"CRITICO", 1}, {"Alto", 3},
                                                    {"Medio", 4},   {"Bajo", 5},    {"alto", 1},
                                                    {"CRÍTICO", 1}};
  // threat keeps the id of the last threat added, and every applied control below hangs from it.
  std::int32_t threat = 0;
  for (auto [severity, n] : severities)
    for (int i = 0; i < n; ++i) threat = add_threat(assets[0], severity);
  // 5+1+2+1+1 gives 10 controls. Pendiente in either case gives 6 pending. Three of the ten count
  // as complied, which gives cumplimiento_general 30.
  const std::pair<const char*, int> statuses[] = {
      {"Pendiente", 5}, {"pendiente", 1}, {"Implementado", 2}, {"VERIFICADO", 1}, {"Revisión", 1}};
  for (auto [status, n] : statuses)
    for (int i = 0; i < n; ++i) add_applied(threat, assets[0], status);
  EXPECT_EQ(
      ok("obtener_resumen_dashboard", {{"userId", user_}}),
      R"({"total_activos":8,"total_amenazas":16,"total_riesgos":2,"total_controles":10,"controles_pendientes":6,"riesgos_critico":2,"riesgos_alto":3,"riesgos_medio":4,"riesgos_bajo":5,"activos_sin_controles":7,"cumplimiento_general":30,"tiempo_promedio_respuesta":0.0})");
}

}  // namespace
}  // namespace corvantis::commands::testing
