// Asset, threat and control commands: replies byte for byte, store refusals, partial failures.

#include "fixture.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

// Adds one logged-in account and builders of full argument sets for crear_activo and
// crear_amenaza. links_of returns the raw reply of obtener_controles_por_amenaza, so tests can
// compare link lists byte for byte.
class Commands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    user_ = add_user("ana@x.co");
    log_in_as(user_);
  }
  // Every key crear_activo reads, with userId set to the session's account so the ownership check
  // passes.
  json activo(const std::string& name) {
    return {{"name", name},
            {"type", "Físico"},
            {"category", "Hardware"},
            {"owner", "TI"},
            {"criticality", "Alto"},
            {"status", "Activo"},
            {"lastUpdate", "2024-05-01"},
            {"userId", user_}};
  }
  // Every key crear_amenaza reads except description, which the threat then stores as null.
  json amenaza(const std::string& name, std::int32_t asset) {
    return {{"name", name},
            {"type", "Humana"},
            {"severity", "Alto"},
            {"frecuencia", "Medio"},
            {"assetId", asset}};
  }
  std::string links_of(std::int32_t threat) {
    return ok("obtener_controles_por_amenaza", {{"threatId", threat}});
  }
  std::int32_t user_ = 0;
};

TEST_F(Commands, AssetLifecycle) {
  EXPECT_EQ(ok("get_activos_by_user", {{"userId", user_}}), "[]");
  EXPECT_EQ(ok("crear_activo", activo("Servidor \"A\"\\\n\x1b")), "1");
  EXPECT_EQ(ok("crear_activo", activo("Servidor \"A\"\\\n\x1b")), "2");
  // Reply fields come in a fixed order, and some names differ from the argument keys: type becomes
  // type_, lastUpdate becomes last_update, and userId becomes user_id.
  EXPECT_EQ(ok("get_activos_by_user", {{"userId", user_}}),
            "[{\"id\":1,\"name\":\"Servidor \\\"A\\\"\\\\\\n\\u001b\",\"type_\":\"Físico\","
            "\"category\":\"Hardware\",\"owner\":\"TI\",\"criticality\":\"Alto\",\"status\":"
            "\"Activo\",\"last_update\":\"2024-05-01\",\"user_id\":" +
                std::to_string(user_) +
                "},{\"id\":2,\"name\":\"Servidor \\\"A\\\"\\\\\\n\\u001b\",\"type_\":\"Físico\","
                "\"category\":\"Hardware\",\"owner\":\"TI\",\"criticality\":\"Alto\",\"status\":"
                "\"Activo\",\"last_update\":\"2024-05-01\",\"user_id\":" +
                std::to_string(user_) + "}]");

  json edit = activo("Portátil");
  // editar_activo takes id instead of userId. Id 99 names no row, yet the edit answers null, as
  // does deleting id 2 a second time.
  edit.erase("userId");
  edit["id"] = 1;
  EXPECT_EQ(ok("editar_activo", edit), "null");
  EXPECT_NE(ok("get_activos_by_user", {{"userId", user_}}).find("\"name\":\"Portátil\""),
            std::string::npos);
  edit["id"] = 99;
  EXPECT_EQ(ok("editar_activo", edit), "null");
  EXPECT_EQ(ok("eliminar_activo", {{"id", 2}}), "null");
  EXPECT_EQ(ok("eliminar_activo", {{"id", 2}}), "null");
  EXPECT_EQ(count("SELECT COUNT(*) FROM activos"), 1);
}

// Threats point at assets and applied controls point at threats. Each delete fails with SQLite's
// foreign-key text while a dependent row exists, and succeeds once none is left.
TEST_F(Commands, AssetForeignKeys) {
  std::int32_t asset = add_asset(user_);
  std::int32_t threat = add_threat(asset);
  EXPECT_EQ(err("eliminar_activo", {{"id", asset}}), "FOREIGN KEY constraint failed");
  EXPECT_EQ(ok("eliminar_amenaza", {{"id", threat}}), "null");
  std::int32_t again = add_threat(asset);
  add_applied(again, asset);
  EXPECT_EQ(err("eliminar_amenaza", {{"id", again}}), "FOREIGN KEY constraint failed");
  EXPECT_EQ(err("eliminar_activo", {{"id", asset}}), "FOREIGN KEY constraint failed");
  EXPECT_EQ(count("SELECT COUNT(*) FROM activos"), 1);
}

TEST_F(Commands, CrearActivoForUnknownAccountIsRefusedBySqlite) {
  // The session's own account, then removed behind the commands' back.
  ASSERT_TRUE(db::execute_statement(db(), "DELETE FROM users WHERE id = ?1", {user_}).ok());
  // userId is still the session's account, so the ownership check passes. The insert reaches
  // SQLite, whose foreign key on the deleted user refuses it.
  EXPECT_EQ(err("crear_activo", activo("x")), "FOREIGN KEY constraint failed");
}

// The catalogue holds ten threats, so the first user threat gets id 11.
TEST_F(Commands, ThreatUnderCatalogueNameCopiesLinks) {
  std::int32_t asset = add_asset(user_);
  std::string catalogue_links = links_of(2);  // catalogue threat "Phishing"
  ASSERT_NE(catalogue_links, "[]");
  auto before = count("SELECT COUNT(*) FROM threat_controls");

  // A name that exactly matches a catalogue threat copies that threat's control links to the new
  // threat, and the catalogue threat keeps its own links.
  EXPECT_EQ(
      ok("crear_amenaza", amenaza("Phishing", asset)),
      R"({"id":11,"name":"Phishing","description":null,"type_":"Humana","severity":"Alto","frecuencia":"Medio","asset_id":)" +
          std::to_string(asset) + "}");
  EXPECT_EQ(links_of(11), catalogue_links);
  EXPECT_EQ(links_of(2), catalogue_links);
  auto copied = count("SELECT COUNT(*) FROM threat_controls") - before;
  EXPECT_GT(copied, 0);

  // A second threat of that name gets its own full set; a user threat is never a source.
  ok("crear_amenaza", amenaza("Phishing", asset));
  // Each further Phishing threat copies from the catalogue again, so the link table grows by the
  // same amount every time.
  EXPECT_EQ(links_of(12), catalogue_links);
  EXPECT_EQ(count("SELECT COUNT(*) FROM threat_controls") - before, 2 * copied);

  // Lower case, a trailing blank and an unrelated name copy nothing, so the match is exact and
  // case-sensitive. Without links, each of these threats deletes cleanly.
  for (const char* name : {"phishing", "Phishing ", "Mi amenaza"}) {
    auto reply = json::parse(ok("crear_amenaza", amenaza(name, asset)));
    EXPECT_EQ(links_of(reply["id"].get<int>()), "[]") << name;
    EXPECT_EQ(ok("eliminar_amenaza", {{"id", reply["id"]}}), "null") << name;
  }
  // Threat 11 still has its copied links, so deleting it fails on their foreign key.
  EXPECT_EQ(err("eliminar_amenaza", {{"id", 11}}), "FOREIGN KEY constraint failed");
}

TEST_F(Commands, ThreatListEditAndRefusals) {
  std::int32_t asset = add_asset(user_);
  std::int32_t other = add_asset(user_, "Otro");
  EXPECT_EQ(ok("obtener_amenazas_por_activo", {{"assetId", asset}}), "[]");
  // Asset 999 does not exist, so SQLite refuses the threat and only the catalogue's ten threats
  // remain.
  EXPECT_EQ(err("crear_amenaza", amenaza("x", 999)), "FOREIGN KEY constraint failed");
  EXPECT_EQ(count("SELECT COUNT(*) FROM threats"), 10);

  json created = amenaza("Fuga", asset);
  created["description"] = "Texto \"citado\"";
  ok("crear_amenaza", created);
  // The reply echoes the given description, with fields in the order id, name, description, type_,
  // severity, frecuencia, asset_id.
  EXPECT_EQ(
      ok("obtener_amenazas_por_activo", {{"assetId", asset}}),
      R"([{"id":11,"name":"Fuga","description":"Texto \"citado\"","type_":"Humana","severity":"Alto","frecuencia":"Medio","asset_id":)" +
          std::to_string(asset) + "}]");

  json edit = amenaza("Fuga 2", other);
  edit["id"] = 11;
  // The edit moves threat 11 to the other asset. Because amenaza sets no description, the stored
  // description becomes null.
  EXPECT_EQ(ok("editar_amenaza", edit), "null");
  EXPECT_EQ(ok("obtener_amenazas_por_activo", {{"assetId", asset}}), "[]");
  EXPECT_NE(ok("obtener_amenazas_por_activo", {{"assetId", other}}).find(R"("description":null)"),
            std::string::npos);
  edit["assetId"] = 999;
  EXPECT_EQ(err("editar_amenaza", edit), "FOREIGN KEY constraint failed");
  // Id 500 names no threat: both the edit and the delete answer null and change nothing.
  edit["id"] = 500;
  edit["assetId"] = other;
  EXPECT_EQ(ok("editar_amenaza", edit), "null");
  EXPECT_EQ(ok("eliminar_amenaza", {{"id", 500}}), "null");
}

TEST_F(Commands, AppliedControls) {
  std::int32_t asset = add_asset(user_);
  std::int32_t threat = add_threat(asset);
  json apply = {{"controlId", 2}, {"threatId", threat}, {"assetId", asset}};
  // The same control can be applied twice to one threat, and each call stores a new row with ids 1
  // and 2. New rows start as Pendiente and carry the control's name.
  EXPECT_EQ(ok("aplicar_control", apply), "1");
  EXPECT_EQ(ok("aplicar_control", apply), "2");
  std::string ids = std::to_string(threat) + ",\"asset_id\":" + std::to_string(asset);
  EXPECT_EQ(
      ok("obtener_controles_aplicados", {{"threatId", threat}}),
      R"([{"id":1,"control_id":2,"control_name":"Cortafuegos","threat_id":)" + ids +
          R"(,"status":"Pendiente"},{"id":2,"control_id":2,"control_name":"Cortafuegos","threat_id":)" +
          ids + R"(,"status":"Pendiente"}])");
  // Any text is accepted as a status. Updating or deleting an id that is already gone answers
  // null.
  EXPECT_EQ(ok("actualizar_estado_control", {{"id", 1}, {"status", "verificado"}}), "null");
  EXPECT_EQ(ok("eliminar_control_aplicado", {{"id", 2}}), "null");
  EXPECT_EQ(ok("eliminar_control_aplicado", {{"id", 2}}), "null");
  EXPECT_EQ(ok("actualizar_estado_control", {{"id", 2}, {"status", "x"}}), "null");
  EXPECT_NE(ok("obtener_controles_aplicados", {{"threatId", threat}}).find("\"verificado\""),
            std::string::npos);

  // Control 999 does not exist, so its foreign key refuses the insert and only row 1 remains.
  apply["controlId"] = 999;
  EXPECT_EQ(err("aplicar_control", apply), "FOREIGN KEY constraint failed");
  EXPECT_EQ(count("SELECT COUNT(*) FROM controls_applied"), 1);
  // A threat id with no rows lists as [].
  EXPECT_EQ(ok("obtener_controles_aplicados", {{"threatId", 4242}}), "[]");
}

// Nothing compares the asset sent with the threat's own: the row keeps the asset it was given,
// and the dashboard counts it there.
TEST_F(Commands, AppliedControlKeepsTheAssetItWasGiven) {
  std::int32_t asset = add_asset(user_);
  std::int32_t other = add_asset(user_, "Otro");
  std::int32_t threat = add_threat(asset);
  EXPECT_EQ(ok("aplicar_control", {{"controlId", 3}, {"threatId", threat}, {"assetId", other}}),
            "1")
      << "an applied control on an asset other than its threat's must be stored";
  EXPECT_EQ(ok("obtener_controles_aplicados", {{"threatId", threat}}),
            R"([{"id":1,"control_id":3,"control_name":"Backups regulares","threat_id":)" +
                std::to_string(threat) + R"(,"asset_id":)" + std::to_string(other) +
                R"(,"status":"Pendiente"}])")
      << "the row must carry the asset id that was sent, not the threat's";
  // Only other has a control, so exactly one asset, the threat's own, counts as having none.
  auto s = json::parse(ok("obtener_resumen_dashboard", {{"userId", user_}}));
  EXPECT_EQ(s["activos_sin_controles"], 1) << "the control counts for the asset it names";
}

// What the bodies receive is what they store: no trimming, case change, normalisation, and an
// empty text stays an empty text (an empty description too, never NULL).
TEST_F(Commands, TextsAreStoredAsReceived) {
  // The texts cover surrounding blanks, the empty string, mixed case with accents, a letter
  // followed by a combining accent, full-width letters, and a tab with a trailing newline.
  const std::string texts[] = {"  con blancos  ",         "",
                               "MAYÚSCULAS y minúsculas", "e\u0301 combinada",
                               "Ｆｕｌｌ ｗｉｄｔｈ",     "tab\tfinal\n"};
  for (const std::string& text : texts) {
    // quoted is the text in the same JSON escaping the replies use, so the expected fragments can
    // be built by plain concatenation.
    const std::string quoted = json(text).dump();
    json asset_args = activo(text);
    for (const char* key : {"type", "category", "owner", "criticality", "status", "lastUpdate"})
      asset_args[key] = text;
    // Each pass adds another asset to the same account, so the asset list grows and is searched
    // for a fragment rather than compared whole.
    const auto asset = json::parse(ok("crear_activo", asset_args)).get<std::int32_t>();
    const std::string activo_reply = "{\"id\":" + std::to_string(asset) + ",\"name\":" + quoted +
                                     ",\"type_\":" + quoted + ",\"category\":" + quoted +
                                     ",\"owner\":" + quoted + ",\"criticality\":" + quoted +
                                     ",\"status\":" + quoted + ",\"last_update\":" + quoted;
    EXPECT_NE(ok("get_activos_by_user", {{"userId", user_}}).find(activo_reply), std::string::npos)
        << "crear_activo stored '" << text << "' otherwise";

    json threat_args = amenaza(text, asset);
    for (const char* key : {"description", "type", "severity", "frecuencia"})
      threat_args[key] = text;
    const auto threat = json::parse(ok("crear_amenaza", threat_args))["id"].get<std::int32_t>();
    // The fresh asset holds only this threat, so its list is compared whole. The description
    // equals the text even when the text is empty.
    EXPECT_EQ(ok("obtener_amenazas_por_activo", {{"assetId", asset}}),
              "[{\"id\":" + std::to_string(threat) + ",\"name\":" + quoted + ",\"description\":" +
                  quoted + ",\"type_\":" + quoted + ",\"severity\":" + quoted +
                  ",\"frecuencia\":" + quoted + ",\"asset_id\":" + std::to_string(asset) + "}]")
        << "crear_amenaza stored '" << text << "' otherwise";

    const auto applied = json::parse(
        ok("aplicar_control", {{"controlId", 1}, {"threatId", threat}, {"assetId", asset}}));
    EXPECT_EQ(ok("actualizar_estado_control", {{"id", applied}, {"status", text}}), "null");
    EXPECT_NE(ok("obtener_controles_aplicados", {{"threatId", threat}})
                  .find(",\"status\":" + quoted + "}"),
              std::string::npos)
        << "actualizar_estado_control stored '" << text << "' otherwise";

    // All four texts of the custom control are the same text. The reply is the new control's id,
    // which is then found among the threat's links.
    const auto control = json::parse(ok("agregar_control_personalizado", {{"threatId", threat},
                                                                          {"name", text},
                                                                          {"description", text},
                                                                          {"type", text},
                                                                          {"threatType", text}}));
    EXPECT_NE(ok("obtener_controles_por_amenaza", {{"threatId", threat}})
                  .find("{\"id\":" + control.dump() + ",\"name\":" + quoted + ",\"description\":" +
                        quoted + ",\"type_\":" + quoted + ",\"threat_type\":" + quoted + "}"),
              std::string::npos)
        << "agregar_control_personalizado stored '" << text << "' otherwise";
  }
}

TEST_F(Commands, ControlsByType) {
  // Seventeen catalogue controls have threat type Técnica. The match is case-sensitive, so técnica
  // finds none.
  auto list = json::parse(ok("obtener_controles_por_tipo", {{"threatType", "Técnica"}}));
  EXPECT_EQ(list.size(), 17u);
  EXPECT_EQ(list[0].dump(),
            json::parse(links_of(1))[0].dump());  // control 1 answers threat 1 and is technical
  EXPECT_EQ(ok("obtener_controles_por_tipo", {{"threatType", "técnica"}}), "[]");
  session().account.reset();  // the catalogue needs no session
  EXPECT_EQ(json::parse(ok("obtener_controles_por_tipo", {{"threatType", "Accidental"}})).size(),
            2u);
}

TEST_F(Commands, CustomControlTwoInserts) {
  std::int32_t asset = add_asset(user_);
  std::int32_t threat = add_threat(asset);
  json args = {{"threatId", threat},
               {"name", "Cifrado"},
               {"description", "Disco cifrado"},
               {"type", "Software"},
               {"threatType", "Nueva"}};
  // The reply 34 is the new control's id, coming after the catalogue's controls. A second insert
  // links it to the threat, so the threat can no longer be deleted.
  EXPECT_EQ(ok("agregar_control_personalizado", args), "34");
  EXPECT_EQ(
      links_of(threat),
      R"([{"id":34,"name":"Cifrado","description":"Disco cifrado","type_":"Software","threat_type":"Nueva"}])");
  EXPECT_EQ(err("eliminar_amenaza", {{"id", threat}}), "FOREIGN KEY constraint failed");

  // No threat of that id: the control row stays, unlinked.
  args["threatId"] = 777;
  // The control row is inserted before its link, and only the link fails on threat 777. The
  // control stays, so each failing call leaves one more unlinked control of type Nueva.
  EXPECT_EQ(err("agregar_control_personalizado", args), "FOREIGN KEY constraint failed");
  EXPECT_EQ(err("agregar_control_personalizado", args), "FOREIGN KEY constraint failed");
  // One linked control plus two unlinked ones gives three of type Nueva.
  EXPECT_EQ(json::parse(ok("obtener_controles_por_tipo", {{"threatType", "Nueva"}})).size(), 3u);
}

TEST_F(Commands, StoreErrorTextPassesThrough) {
  // Dropping controls_applied makes the read fail, and the reply must begin with SQLite's own
  // message, unchanged.
  ASSERT_TRUE(db::execute_statement(db(), "DROP TABLE controls_applied").ok());
  std::int32_t asset = add_asset(user_);
  std::int32_t threat = add_threat(asset);
  auto text = err("obtener_controles_aplicados", {{"threatId", threat}});
  EXPECT_TRUE(text.starts_with("no such table: controls_applied")) << text;
}

}  // namespace
}  // namespace corvantis::commands::testing
