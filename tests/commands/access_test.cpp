// Access rights: a logged-in account touches only its own rows.

#include "fixture.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

// Two accounts with an asset, a threat and an applied control each; logged in as the first.
class Access : public CommandTest {
 protected:
  // Only the second account gets an applied control, which gives the applied-control commands a
  // real row of another account to be refused. SetUp ends logged in as a_.
  void SetUp() override {
    CommandTest::SetUp();
    a_ = add_user("a@x.co");
    b_ = add_user("b@x.co");
    asset_a_ = add_asset(a_);
    asset_b_ = add_asset(b_);
    threat_a_ = add_threat(asset_a_);
    threat_b_ = add_threat(asset_b_);
    applied_b_ = add_applied(threat_b_, asset_b_);
    log_in_as(a_);
  }
  std::int32_t a_, b_, asset_a_, asset_b_, threat_a_, threat_b_, applied_b_;
};

// Every key any command reads, so that every command decodes.
json all_args() {
  // The values are chosen only to decode. Ids of 1 point at catalogue threat 1 or whichever row
  // got id 1, so each test overrides the keys it means to aim.
  return {{"email", "a@x.co"},
          {"password", "x"},
          {"nombreEmpresa", "e"},
          {"nit", "n"},
          {"name", "n"},
          {"type", "t"},
          {"category", "c"},
          {"owner", "o"},
          {"criticality", "Alto"},
          {"status", "s"},
          {"lastUpdate", "d"},
          {"userId", 1},
          {"id", 1},
          {"severity", "Alto"},
          {"frecuencia", "Medio"},
          {"assetId", 1},
          {"controlId", 1},
          {"threatId", 1},
          {"threatType", "Humana"},
          {"description", "d"}};
}

TEST_F(Access, WithoutSessionOnlyAccountAndCatalogueCommands) {
  // With no account logged in, every command except the two account commands and the catalogue
  // read must answer Acceso denegado. It must also change no row, which sqlite3_total_changes
  // measures across the whole connection.
  session().account.reset();
  for (auto name : command_names()) {
    std::string command(name);
    // Registration and login run without a session by design, and running them here would change
    // the users table or the session.
    if (command == "registrar_usuario" || command == "login_usuario") continue;
    auto changes = sqlite3_total_changes(db());
    auto reply = call(command, all_args());
    // obtener_controles_por_tipo only reads the shared catalogue, so it resolves without a
    // session.
    if (command == "obtener_controles_por_tipo") {
      EXPECT_TRUE(reply.resolved);
    } else {
      EXPECT_FALSE(reply.resolved) << command;
      EXPECT_EQ(reply.body, "Acceso denegado") << command;
    }
    EXPECT_EQ(sqlite3_total_changes(db()), changes) << command;
  }
}

TEST_F(Access, RowsOfAnotherAccountAreRefused) {
  // Each case overrides only the keys that point at another account's row, or at a row owned by no
  // account (userId 999, catalogue threat 1). The remaining keys keep their all_args values, so
  // decoding succeeds and only the ownership check can refuse.
  const std::pair<const char*, json> cases[] = {
      {"crear_activo", {{"userId", b_}}},
      {"get_activos_by_user", {{"userId", b_}}},
      {"obtener_resumen_dashboard", {{"userId", b_}}},
      {"get_activos_by_user", {{"userId", 999}}},
      {"editar_activo", {{"id", asset_b_}}},
      {"eliminar_activo", {{"id", asset_b_}}},
      {"crear_amenaza", {{"assetId", asset_b_}}},
      {"obtener_amenazas_por_activo", {{"assetId", asset_b_}}},
      {"editar_amenaza", {{"id", threat_b_}, {"assetId", asset_a_}}},
      {"editar_amenaza", {{"id", threat_a_}, {"assetId", asset_b_}}},
      {"editar_amenaza", {{"id", 1}, {"assetId", asset_a_}}},  // catalogue threat
      {"eliminar_amenaza", {{"id", threat_b_}}},
      {"eliminar_amenaza", {{"id", 1}}},
      {"aplicar_control", {{"threatId", threat_b_}, {"assetId", asset_a_}}},
      {"aplicar_control", {{"threatId", threat_a_}, {"assetId", asset_b_}}},
      {"aplicar_control", {{"threatId", 1}, {"assetId", asset_a_}}},
      {"obtener_controles_aplicados", {{"threatId", threat_b_}}},
      {"obtener_controles_aplicados", {{"threatId", 1}}},
      {"actualizar_estado_control", {{"id", applied_b_}}},
      {"eliminar_control_aplicado", {{"id", applied_b_}}},
      {"obtener_controles_por_amenaza", {{"threatId", threat_b_}}},
      {"agregar_control_personalizado", {{"threatId", threat_b_}}},
      {"agregar_control_personalizado", {{"threatId", 1}}},
  };
  // args.update replaces the listed keys and keeps the others, so a decoding error can never stand
  // in for the refusal.
  for (const auto& [command, overrides] : cases) {
    json args = all_args();
    args.update(overrides);
    auto changes = sqlite3_total_changes(db());
    // An unchanged count after each refusal shows the check runs before any write. This includes
    // the editar_amenaza and aplicar_control cases where one of the two ids belongs to a_.
    EXPECT_EQ(err(command, args), "Acceso denegado") << command << " " << overrides.dump();
    EXPECT_EQ(sqlite3_total_changes(db()), changes) << command;
  }
}

// A threat and an applied control whose asset row is gone (written with foreign keys off) belong
// to no account: every account is refused them, as it is a row of another account.
TEST_F(Access, RowsWhoseAssetIsGoneAreRefusedToEveryAccount) {
  // Foreign keys are off only while rows pointing at the absent asset 555 are written, and are
  // back on before any command runs.
  ASSERT_EQ(sqlite3_exec(db(), "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::int32_t gone = 555;
  const std::int32_t threat = add_threat(gone);
  const std::int32_t applied = add_applied(threat, gone);
  ASSERT_EQ(sqlite3_exec(db(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(count("SELECT COUNT(*) FROM activos WHERE id = 555"), 0);
  const std::pair<const char*, json> cases[] = {
      {"editar_amenaza", {{"id", threat}, {"assetId", gone}}},
      {"eliminar_amenaza", {{"id", threat}}},
      {"obtener_controles_aplicados", {{"threatId", threat}}},
      {"obtener_controles_por_amenaza", {{"threatId", threat}}},
      {"agregar_control_personalizado", {{"threatId", threat}}},
      {"actualizar_estado_control", {{"id", applied}}},
      {"eliminar_control_aplicado", {{"id", applied}}},
  };
  // Each account is logged in in turn and both are refused, which shows the orphaned rows belong
  // to no account at all.
  for (const std::int32_t account : {a_, b_}) {
    log_in_as(account);
    for (const auto& [command, overrides] : cases) {
      json args = all_args();
      args.update(overrides);
      auto changes = sqlite3_total_changes(db());
      EXPECT_EQ(err(command, args), "Acceso denegado")
          << "account " << account << ": " << command << " " << overrides.dump();
      EXPECT_EQ(sqlite3_total_changes(db()), changes) << command;
    }
  }
}

TEST_F(Access, OwnRowsCatalogueReadsAndMissingRowsPass) {
  // Catalogue threat 1 has linked controls and may be listed, while a_'s own new threat has none
  // yet.
  EXPECT_NE(ok("obtener_controles_por_amenaza", {{"threatId", 1}}), "[]");
  EXPECT_EQ(ok("obtener_controles_por_amenaza", {{"threatId", threat_a_}}), "[]");
  // Missing rows are not refused: reads answer [] and deletes answer null, so ownership is checked
  // only against rows that exist.
  EXPECT_EQ(ok("obtener_amenazas_por_activo", {{"assetId", 999}}), "[]");
  EXPECT_EQ(ok("eliminar_activo", {{"id", 999}}), "null");
  EXPECT_EQ(ok("eliminar_control_aplicado", {{"id", 999}}), "null");
  json apply = {{"controlId", 3}, {"threatId", threat_a_}, {"assetId", asset_a_}};
  // The reply 2 is the new applied control's id, because the fixture's applied_b_ row already
  // holds id 1.
  EXPECT_EQ(ok("aplicar_control", apply), "2");
  apply["threatId"] = 999;
  // Threat 999 does not exist, so the ownership check lets it through and SQLite's foreign key
  // refuses the insert with its own text.
  EXPECT_EQ(err("aplicar_control", apply), "FOREIGN KEY constraint failed");
}

TEST_F(Access, EveryLoginEndsTheSessionFirst) {
  // A wrong password answers null and still ends a_'s session, so the next account command is
  // refused.
  EXPECT_EQ(ok("login_usuario", {{"email", "a@x.co"}, {"password", "wrong"}}), "null");
  EXPECT_EQ(err("get_activos_by_user", {{"userId", a_}}), "Acceso denegado");
  // The fixture's accounts log in with the password plain, and a successful login switches the
  // session to b_.
  EXPECT_NE(ok("login_usuario", {{"email", "b@x.co"}, {"password", "plain"}}), "null");
  EXPECT_EQ(session().account, b_);
  EXPECT_NE(ok("get_activos_by_user", {{"userId", b_}}), "[]");
  EXPECT_EQ(err("get_activos_by_user", {{"userId", a_}}), "Acceso denegado");
  // A call that fails to decode never reaches the body, so it leaves the session as it was.
  err("login_usuario", {{"email", "a@x.co"}});
  EXPECT_EQ(session().account, b_);
}

// A fresh load of the page ends the session, and so does the page's logout, which sends a login
// with empty texts.
TEST_F(Access, EndedSessionRefusesAccountCommandsUntilTheNextLogin) {
  // userId is the logged-in account itself, so the refusals below come from the ended session, not
  // from ownership.
  const json crear = {{"name", "n"},        {"type", "t"},   {"category", "c"},   {"owner", "o"},
                      {"criticality", "A"}, {"status", "s"}, {"lastUpdate", "d"}, {"userId", a_}};
  const auto assets = count("SELECT COUNT(*) FROM activos");
  // Pass 0 ends the session through end_session, as a fresh page load does. Pass 1 ends it through
  // a login with an empty e-mail and password, as the page's logout does.
  for (int logout = 0; logout < 2; ++logout) {
    log_in_as(a_);
    EXPECT_NE(ok("get_activos_by_user", {{"userId", a_}}), "[]");
    // The generation is read while still logged in, so the expectation below shows that ending the
    // session changes it.
    const auto generation = session().generation;
    if (logout == 0)
      end_session(registry_);
    else
      EXPECT_EQ(ok("login_usuario", {{"email", ""}, {"password", ""}}), "null");
    // A login whose password check was still running must not count either.
    EXPECT_NE(session().generation, generation);
    EXPECT_EQ(err("get_activos_by_user", {{"userId", a_}}), "Acceso denegado") << logout;
    EXPECT_EQ(err("crear_activo", crear), "Acceso denegado") << logout;
  }
  // No crear_activo went through in either pass while the session was ended.
  EXPECT_EQ(count("SELECT COUNT(*) FROM activos"), assets);
  // Logging in again restores access to the account's own assets.
  EXPECT_NE(ok("login_usuario", {{"email", "a@x.co"}, {"password", "plain"}}), "null");
  EXPECT_NE(ok("get_activos_by_user", {{"userId", a_}}), "[]");
  // Without registered state there is nothing to end.
  end_session(shell::StateRegistry{});
}

}  // namespace
}  // namespace corvantis::commands::testing
