// The list commands write their rows straight into the reply: the bytes, and the error of a row
// that cannot be read, must be those of the rows collected from the same read, then written.

#include <functional>
#include <optional>
#include <vector>

#include "../db/listed.h"
#include "commands/replies.h"
#include "fixture.h"

// The owned copies written as the views they were taken from.
namespace corvantis::db::testing {
void write_record(commands::JsonWriter& out, const Activo& a) {
  commands::write_record(out, view(a));
}
void write_record(commands::JsonWriter& out, const Control& c) {
  commands::write_record(out, view(c));
}
void write_record(commands::JsonWriter& out, const ControlApplied& c) {
  commands::write_record(out, view(c));
}
}  // namespace corvantis::db::testing

namespace corvantis::commands::testing {
namespace {

// Texts that every escape path meets: quotes, backslashes, control bytes, DEL, accents, emoji,
// line separators, an empty text.
const std::string_view kAwkward[] = {
    "comillas \" y \\ barra",
    "tab\tsalto\nretorno\r\b\f",
    "\x01\x1f\x7f",
    std::string_view("nul\0dentro", 10),
    "Crítico — ñandú ✓ 😀 \xE2\x80\xA8",
    "",
    "</script><!-- -->",
};

class ListReplies : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    user_ = add_user("ana@x.co");
    log_in_as(user_);
    std::vector<std::int32_t> controls;
    for (std::string_view text : kAwkward) {
      auto asset = db::insert_activo(db(), {text, text, text, text, text, text, text}, user_);
      ASSERT_TRUE(asset.ok());
      asset_ = static_cast<std::int32_t>(asset.value());
      for (const std::optional<std::string>& description :
           {std::optional<std::string>(), std::optional<std::string>(""),
            std::optional<std::string>(text)}) {
        auto threat = db::insert_threat(db(), text, description, text, text, text, asset_);
        ASSERT_TRUE(threat.ok());
        threat_ = static_cast<std::int32_t>(threat.value());
      }
      ASSERT_TRUE(db::execute_statement(db(),
                                        "INSERT INTO controls (name, description, type, "
                                        "threat_type) VALUES (?1, ?1, ?1, 'Rara')",
                                        {text})
                      .ok());
      controls.push_back(static_cast<std::int32_t>(db::last_insert_rowid(db())));
    }
    // The last threat has every control suggested and applied, the control's text as the status.
    for (std::size_t i = 0; i < controls.size(); ++i) {
      ASSERT_TRUE(db::execute_statement(
                      db(), "INSERT INTO threat_controls (threat_id, control_id) VALUES (?1, ?2)",
                      {threat_, controls[i]})
                      .ok());
      ASSERT_TRUE(db::execute_statement(db(),
                                        "INSERT INTO controls_applied (control_id, threat_id, "
                                        "asset_id, status) VALUES (?1, ?2, ?3, ?4)",
                                        {controls[i], threat_, asset_, kAwkward[i]})
                      .ok());
    }
  }

  // Each list command beside the reply that the list read and writer give for the same rows.
  struct Case {
    std::string command;
    nlohmann::json args;
    std::function<shell::CommandReply()> listed;
  };

  template <class Rows>
  static shell::CommandReply through_list(const db::Result<Rows>& rows) {
    if (!rows) return shell::CommandReply::reject(rows.error().display());
    return shell::CommandReply::resolve(reply_json(rows.value()));
  }

  std::vector<Case> cases() {
    return {
        {"get_activos_by_user",
         {{"userId", user_}},
         [this] { return through_list(db::testing::activos_of(db(), user_)); }},
        {"obtener_amenazas_por_activo",
         {{"assetId", asset_}},
         [this] { return through_list(db::testing::threats_of(db(), asset_)); }},
        {"obtener_controles_aplicados",
         {{"threatId", threat_}},
         [this] { return through_list(db::testing::controls_applied_of(db(), threat_)); }},
        {"obtener_controles_por_amenaza",
         {{"threatId", threat_}},
         [this] { return through_list(db::testing::controls_of_threat(db(), threat_)); }},
        {"obtener_controles_por_tipo",
         {{"threatType", "Rara"}},
         [this] { return through_list(db::testing::controls_of_type(db(), "Rara")); }},
    };
  }

  void expect_same_replies(const std::string& when) {
    for (auto& c : cases()) {
      const shell::CommandReply expected = c.listed();
      const shell::CommandReply got = call(c.command, c.args);
      EXPECT_EQ(got.resolved, expected.resolved) << when << ": " << c.command;
      EXPECT_EQ(got.body, expected.body) << when << ": " << c.command;
    }
  }

  void corrupt(const std::string& sql) { ASSERT_TRUE(db::run_sql_batch(db(), sql).ok()) << sql; }

  std::int32_t user_ = 0, asset_ = 0, threat_ = 0;
};

TEST_F(ListReplies, AwkwardTextsGiveTheBytesOfTheListWriter) {
  expect_same_replies("awkward texts");
  // Every row is there, the NULL description as null.
  EXPECT_NE(ok("obtener_amenazas_por_activo", {{"assetId", asset_}}).find(R"("description":null)"),
            std::string::npos);
  EXPECT_EQ(ok("obtener_controles_por_tipo", {{"threatType", "Ninguno"}}), "[]");

  // And the bytes themselves, as the page has always received them.
  const auto asset = add_asset(user_, "Otro");
  auto threat = db::insert_threat(db(), "a\"b\\c\td\x01\x7f\u00e9\U0001F600", std::nullopt, "",
                                  "Alto", "Medio", asset);
  ASSERT_TRUE(threat.ok());
  EXPECT_EQ(ok("obtener_amenazas_por_activo", {{"assetId", asset}}),
            "[{\"id\":" + std::to_string(threat.value()) +
                ",\"name\":\"a\\\"b\\\\c\\td\\u0001\x7f\u00e9\U0001F600\",\"description\":null,"
                "\"type_\":\"\",\"severity\":\"Alto\",\"frecuencia\":\"Medio\",\"asset_id\":" +
                std::to_string(asset) + "}]");
}

// A row the reader refuses, after readable rows: the reply is that error alone, as before.
TEST_F(ListReplies, AnUnreadableRowGivesTheErrorOfTheListRead) {
  const char* const faults[] = {
      // The last row of each list.
      "UPDATE activos SET owner = CAST(x'C328' AS TEXT) WHERE id = (SELECT MAX(id) FROM activos);"
      "UPDATE threats SET severity = CAST(x'E282' AS TEXT) WHERE id = (SELECT MAX(id) FROM "
      "threats);"
      "UPDATE controls SET type = CAST(x'FF' AS TEXT) WHERE id = (SELECT MAX(id) FROM controls);"
      "UPDATE controls_applied SET status = x'00' WHERE id = (SELECT MAX(id) FROM "
      "controls_applied);",
      // The first row of each list.
      "UPDATE activos SET last_update = 7 WHERE id = (SELECT MIN(id) FROM activos);"
      "UPDATE threats SET frecuencia = 2.5 WHERE id = (SELECT MIN(id) FROM threats WHERE "
      "asset_id = (SELECT MAX(id) FROM activos));"
      "UPDATE controls SET description = 5 WHERE id = (SELECT MIN(id) FROM controls WHERE "
      "threat_type = 'Rara');"
      "PRAGMA foreign_keys = OFF;"
      "UPDATE controls_applied SET id = 2147483648 WHERE id = (SELECT MIN(id) FROM "
      "controls_applied);"
      "PRAGMA foreign_keys = ON;",
  };
  for (const char* fault : faults) {
    corrupt(fault);
    expect_same_replies(fault);
    EXPECT_FALSE(call("get_activos_by_user", {{"userId", user_}}).resolved) << fault;
  }
}

}  // namespace
}  // namespace corvantis::commands::testing
