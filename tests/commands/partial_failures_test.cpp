// Commands whose later statements fail after earlier ones committed, ids beyond 32 bits, a renamed
// threat's links and a read-only file. Every figure in the data differs, so a swapped id shows.

#include "../db/rows.h"
#include "fixture.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

// Refuses, at prepare time, every statement that reads (or inserts into) one table.
struct Refusal {
  // The authorizer action code to refuse, compared with the code SQLite passes in.
  int action;
  // The table whose statements are refused.
  std::string table;
};
// Authorizer callback. For reads and inserts, SQLite passes the table as the third argument, and a
// match makes prepare fail. The tests see that failure as SQLite's "access to ... is prohibited"
// text.
int refuse(void* data, int action, const char* table, const char*, const char*, const char*) {
  const auto* refusal = static_cast<const Refusal*>(data);
  return action == refusal->action && table && refusal->table == table ? SQLITE_DENY : SQLITE_OK;
}

// Interrupts the statement of one text, once, after it has yielded `rows_before` rows: its next
// step fails with SQLite's "interrupted". Watches statements through the trace hooks, and stops
// them through the progress handler. The handler also runs as the step that yields a row returns,
// so it waits until the statement's step count shows that a later step has begun.
struct Interrupter {
  // The exact SQL text of the statement to interrupt, compared with sqlite3_sql of each statement
  // that starts.
  std::string sql;
  // The number of rows to let through before stopping; 0 stops the first step.
  int rows_before = 0;
  // The matching statement while it runs, or null.
  sqlite3_stmt* target = nullptr;
  int rows = 0;
  bool armed = false;
  // The VM step count recorded when the last allowed row was yielded; the progress handler waits
  // until that count is passed.
  int steps_at_row = -1;
  // Set once the interrupt has been returned. After that no statement matches, so only one run is
  // ever stopped.
  bool fired = false;

  // Traces statement starts and rows. The progress handler runs every VM instruction, so the
  // interrupt lands at the first step after the allowed rows.
  void install(sqlite3* db) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, trace, this);
    sqlite3_progress_handler(db, 1, progress, this);
  }
  // Drops both hooks. TearDown calls it whether or not install was used.
  static void remove(sqlite3* db) {
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
  }
  static int steps(sqlite3_stmt* statement) {
    return sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
  }
  static int trace(unsigned mask, void* data, void* p, void*) {
    auto* self = static_cast<Interrupter*>(data);
    auto* statement = static_cast<sqlite3_stmt*>(p);
    // Each statement start rewrites the watch, so only the latest statement to start can be the
    // target.
    if (mask == SQLITE_TRACE_STMT) {
      const bool mine = !self->fired && self->sql == sqlite3_sql(statement);
      self->target = mine ? statement : nullptr;
      self->rows = 0;
      self->armed = mine && self->rows_before == 0;
      self->steps_at_row = -1;
    } else if (mask == SQLITE_TRACE_ROW && statement == self->target &&
               ++self->rows == self->rows_before) {
      // The rows_before-th row of the target arms the interrupt and records the step count at that
      // point.
      self->armed = true;
      self->steps_at_row = steps(statement);
    }
    return 0;
  }
  static int progress(void* data) {
    auto* self = static_cast<Interrupter*>(data);
    // Does nothing until the interrupt is armed and a VM step beyond the recorded count has run,
    // so the step that returned the last allowed row finishes normally.
    if (!self->armed || steps(self->target) <= self->steps_at_row) return 0;
    self->armed = false;
    self->fired = true;
    // A nonzero return makes SQLite interrupt the running step.
    return 1;
  }
};

// One logged-in account (id 2) with one asset (id 1). TearDown fails the test if any statement is
// still prepared on the connection.
class PartialFailures : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    add_user("otra@x.co");  // so that the account id (2) differs from the asset id (1)
    user_ = add_user("ana@x.co");
    log_in_as(user_);
    asset_ = add_asset(user_);
  }
  void TearDown() override {
    // Both hooks are removed first, so the leak check and the deletion of the file run without an
    // authorizer or an interrupt.
    sqlite3_set_authorizer(db(), nullptr, nullptr);
    Interrupter::remove(db());
    EXPECT_EQ(sqlite3_next_stmt(db(), nullptr), nullptr)
        << "a statement outlived the command that prepared it";
    CommandTest::TearDown();
  }
  void refuse_at_prepare(int action, const std::string& table) {
    refusal_ = {action, table};
    // From here on, every prepare on the connection consults refuse, the test's own helper queries
    // included, until the authorizer is cleared.
    sqlite3_set_authorizer(db(), refuse, &refusal_);
  }
  // SQL on a connection of its own, which leaves foreign keys off, as another program would.
  void raw_exec(const std::string& sql) {
    sqlite3* other = nullptr;
    // A second connection on the same file. Its writes are committed, and so visible to db(), once
    // exec returns.
    ASSERT_EQ(sqlite3_open((dir_ / "velmora.db").c_str(), &other), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(other);
  }
  // Arguments for crear_amenaza and editar_amenaza. Every field but the name is fixed, with asset_
  // as the asset.
  json amenaza(const std::string& name) {
    return {{"name", name},         {"description", "Correo dirigido"},
            {"type", "Humana"},     {"severity", "Medio"},
            {"frecuencia", "Bajo"}, {"assetId", asset_}};
  }
  // The reply crear_amenaza gives for amenaza(name) under the given id, with the keys and their
  // order as the command writes them.
  std::string threat_json(int id, const std::string& name) {
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name +
           R"(","description":"Correo dirigido","type_":"Humana","severity":"Medio","frecuencia":"Bajo","asset_id":)" +
           std::to_string(asset_) + "}";
  }
  // Counts threats by name. The catalogue already holds one Phishing, so a count of 2 means the
  // command's insert stayed.
  std::int64_t threats_named(const std::string& name) {
    auto n = db::query_row(db(), "SELECT COUNT(*) FROM threats WHERE name = ?1", {name},
                           [](const db::Row& r) { return db::row_get_i32(r, 0); });
    return n.ok() ? n.value() : -1;
  }
  // The control ids linked to a threat, ascending, read straight from the table.
  std::vector<std::int32_t> linked(std::int64_t threat) {
    auto ids = db::testing::query_list(
        db(), "SELECT control_id FROM threat_controls WHERE threat_id = ?1 ORDER BY control_id",
        {threat}, [](const db::Row& r) { return db::row_get_i32(r, 0); });
    // A failed read returns {-1}, which matches neither an empty list nor any expected ids.
    return ids.ok() ? ids.value() : std::vector<std::int32_t>{-1};
  }
  std::int32_t user_ = 0, asset_ = 0;
  Refusal refusal_;
};

using Ids = std::vector<std::int32_t>;

TEST_F(PartialFailures, CatalogueLookupThatCannotBePreparedFailsAndKeepsTheThreat) {
  // The lookup of a catalogue threat by name reads threats.id. With that read refused at prepare,
  // the command rejects with SQLite's text after its insert has already committed.
  refuse_at_prepare(SQLITE_READ, "threats");
  EXPECT_EQ(err("crear_amenaza", amenaza("Phishing")), "access to threats.id is prohibited")
      << "a lookup that cannot be prepared is the command's failure";
  // The authorizer is cleared so that the checks below can read threats themselves.
  sqlite3_set_authorizer(db(), nullptr, nullptr);
  EXPECT_EQ(threats_named("Phishing"), 2) << "the inserted threat stays";
  // 11 is the id the new threat takes in a fresh file.
  EXPECT_EQ(linked(11), Ids{}) << "no link is copied";
}

TEST_F(PartialFailures, LinkListThatCannotBePreparedFailsAndKeepsTheThreat) {
  // This time the lookup succeeds, and the read of the catalogue threat's links is refused at
  // prepare.
  refuse_at_prepare(SQLITE_READ, "threat_controls");
  EXPECT_EQ(err("crear_amenaza", amenaza("Phishing")),
            "access to threat_controls.control_id is prohibited");
  sqlite3_set_authorizer(db(), nullptr, nullptr);
  EXPECT_EQ(threats_named("Phishing"), 2);
  EXPECT_EQ(linked(11), Ids{});
}

TEST_F(PartialFailures, FirstFailingLinkInsertEndsTheCommandAndKeepsEarlierLinks) {
  // The catalogue Phishing (id 2) has controls 6, 7 and 8, which are copied in that order.
  ASSERT_EQ(linked(2), (Ids{6, 7, 8}));  // catalogue "Phishing"
  // The trigger aborts only the second copy, control 7 for the new threat 11.
  ASSERT_TRUE(db::execute_statement(db(),
                                    "CREATE TRIGGER refuse BEFORE INSERT ON threat_controls"
                                    " WHEN NEW.control_id = 7 AND NEW.threat_id = 11"
                                    " BEGIN SELECT RAISE(ABORT, 'enlace rechazado'); END")
                  .ok());
  EXPECT_EQ(err("crear_amenaza", amenaza("Phishing")), "enlace rechazado");
  EXPECT_EQ(threats_named("Phishing"), 2);
  EXPECT_EQ(linked(11), Ids{6}) << "the link before the failure stays; the one after is not tried";
  EXPECT_EQ(linked(2), (Ids{6, 7, 8})) << "the catalogue threat's links are unchanged";
}

TEST_F(PartialFailures, LookupStepFailureSkipsTheCopy) {
  // With rows_before 0, the lookup's first step is interrupted, so no catalogue id is found.
  Interrupter interrupt{"SELECT id FROM threats WHERE name = ?1 AND asset_id IS NULL"};
  interrupt.install(db());
  EXPECT_EQ(ok("crear_amenaza", amenaza("Phishing")), threat_json(11, "Phishing"))
      << "a lookup whose step fails is no failure of the command";
  // Confirms that the interrupt hit the lookup, so the outcome comes from that path.
  EXPECT_TRUE(interrupt.fired);
  EXPECT_EQ(linked(11), Ids{});
}

TEST_F(PartialFailures, ListStepFailureEndsTheCollectionWithTheIdsSoFar) {
  // With rows_before 1, the list yields control 6, and the step that would yield 7 is interrupted.
  Interrupter interrupt{"SELECT control_id FROM threat_controls WHERE threat_id = ?1", 1};
  interrupt.install(db());
  EXPECT_EQ(ok("crear_amenaza", amenaza("Phishing")), threat_json(11, "Phishing"))
      << "a failing step of the list ends it quietly";
  EXPECT_TRUE(interrupt.fired);
  EXPECT_EQ(linked(11), Ids{6}) << "the id read before the failing step is still linked";
}

TEST_F(PartialFailures, UnreadableLinkRowIsSkippedAndTheCopyGoesOn) {
  // 5.5 is no 32-bit integer; it comes first whether the list walks the unique index or the
  // table, with the readable rows after it.
  raw_exec("INSERT INTO threat_controls (id, threat_id, control_id) VALUES (0, 2, 5.5);");
  // The new threat gets 6, 7 and 8, so the row with control 5.5 was skipped rather than ending the
  // list.
  EXPECT_EQ(ok("crear_amenaza", amenaza("Phishing")), threat_json(11, "Phishing"));
  EXPECT_EQ(linked(11), (Ids{6, 7, 8}));
}

TEST_F(PartialFailures, CatalogueIdBeyond32BitsSkipsTheCopy) {
  // Below the 32-bit range, so that the new threat still gets id 11; cut to 32 bits it would be
  // 2, the catalogue "Phishing" with its links.
  raw_exec(
      "INSERT INTO threats VALUES (-4294967294, 'Catálogo ancho', NULL, 'Técnica', 'Alto',"
      " 'Activa', NULL);"
      "INSERT INTO threat_controls (threat_id, control_id) VALUES (-4294967294, 5);");
  // The wide catalogue threat has a NULL asset and the name used here, and its one link points at
  // control 5. The reply is a plain success, and control 5 is not linked.
  EXPECT_EQ(ok("crear_amenaza", amenaza("Catálogo ancho")), threat_json(11, "Catálogo ancho"))
      << "an unreadable catalogue id is no failure";
  EXPECT_EQ(linked(11), Ids{}) << "nor a source of links";
}

// The reply ids of inserts are SQLite's 64-bit row ids, never narrowed.
TEST_F(PartialFailures, InsertRepliesCarryRowIdsBeyond32Bits) {
  // Rows are placed above 32 bits, so the next ids SQLite hands out are one higher: 3000000001 and
  // 4000000001. The asset belongs to user 2, the logged-in account.
  raw_exec(
      "INSERT INTO activos VALUES (3000000000, 'Viejo', 'Físico', 'Hardware', 'TI', 'Alto',"
      " 'Activo', '2024-05-01', 2);"
      "INSERT INTO controls_applied VALUES (4000000000, 3, 1, 3000000000, 'Pendiente');");
  json activo = {{"name", "Nuevo"},
                 {"type", "Lógico"},
                 {"category", "Software"},
                 {"owner", "Finanzas"},
                 {"criticality", "Bajo"},
                 {"status", "Activo"},
                 {"lastUpdate", "2025-01-02"},
                 {"userId", user_}};
  EXPECT_EQ(ok("crear_activo", activo), "3000000001") << "crear_activo's reply id";
  // Reading the asset at 3000000000 fails, and the list rejects with that row's error alone.
  EXPECT_EQ(err("get_activos_by_user", {{"userId", user_}}),
            "Integer 3000000000 out of range at index 0")
      << "the list reads ids as 32 bits and fails as a whole";
  std::int32_t threat = add_threat(asset_);
  // Control 4 is applied to a threat of this account. The reply is the new row id after
  // 4000000000, carried in full.
  EXPECT_EQ(ok("aplicar_control", {{"controlId", 4}, {"threatId", threat}, {"assetId", asset_}}),
            "4000000001")
      << "aplicar_control's reply id";
}

TEST_F(PartialFailures, CustomControlIdUpToTheLast32BitValueIsRepliedAndLinked) {
  std::int32_t threat = add_threat(asset_);
  // The next control id is therefore 2147483647, the largest 32-bit value.
  raw_exec("INSERT INTO controls VALUES (2147483646, 'Viejo', 'Previo', 'Software', 'Técnica');");
  json args = {{"threatId", threat},
               {"name", "Bitácora"},
               {"description", "Registro diario"},
               {"type", "Procedimiento"},
               {"threatType", "Humana"}};
  EXPECT_EQ(ok("agregar_control_personalizado", args), "2147483647");
  EXPECT_EQ(linked(threat), Ids{2147483647});
}

TEST_F(PartialFailures, CustomControlIdBeyond32BitsEndsTheProcessWithTheRowStored) {
  std::int32_t threat = add_threat(asset_);
  // The next control id is therefore 2147483648, one past the 32-bit range.
  raw_exec("INSERT INTO controls VALUES (2147483647, 'Viejo', 'Previo', 'Software', 'Técnica');");
  json args = {{"threatId", threat},
               {"name", "Bitácora"},
               {"description", "Registro diario"},
               {"type", "Procedimiento"},
               {"threatType", "Humana"}};
  // EXPECT_EXIT runs the call in a child process, which must exit with code 101 and print the
  // message. The row the child committed stays in the shared file for the checks below.
  EXPECT_EXIT(call("agregar_control_personalizado", args), ::testing::ExitedWithCode(101),
              "New control id does not fit 32 bits");
  EXPECT_EQ(count("SELECT COUNT(*) FROM controls WHERE id = 2147483648 AND name = 'Bitácora'"), 1)
      << "the control row is stored before the process ends";
  EXPECT_EQ(linked(threat), Ids{}) << "no link is inserted";
}

TEST_F(PartialFailures, NewThreatIdBeyond32BitsEndsTheProcessWithTheRowStored) {
  // A threat at 2147483646 on asset 1 makes the next threat id 2147483647.
  raw_exec(
      "INSERT INTO threats VALUES (2147483646, 'Previa', NULL, 'Técnica', 'Alto', 'Medio', 1);");
  // The largest 32-bit id still works in full, for both the reply and the links.
  EXPECT_EQ(ok("crear_amenaza", amenaza("Phishing")), threat_json(2147483647, "Phishing"));
  EXPECT_EQ(linked(2147483647), (Ids{6, 7, 8}));
  // The next crear_amenaza would get 2147483648, so the process ends, again in a child.
  EXPECT_EXIT(call("crear_amenaza", amenaza("Phishing")), ::testing::ExitedWithCode(101),
              "New row id does not fit 32 bits");
  EXPECT_EQ(count("SELECT COUNT(*) FROM threats WHERE id = 2147483648"), 1);
  EXPECT_EQ(linked(2147483648), Ids{}) << "no link is copied for an id the reply cannot carry";
}

TEST_F(PartialFailures, RenamedThreatKeepsItsLinksAndGainsNoneUntilTheNextStart) {
  // Phishing copies the catalogue's links 6, 7 and 8. Mi amenaza matches no catalogue name and
  // gets none.
  EXPECT_EQ(ok("crear_amenaza", amenaza("Phishing")), threat_json(11, "Phishing"));
  EXPECT_EQ(ok("crear_amenaza", amenaza("Mi amenaza")), threat_json(12, "Mi amenaza"));
  json rename = amenaza("Correo falso");
  rename["id"] = 11;
  // A rename leaves links alone in both directions: 11 keeps its copies under a new name, and 12
  // gains none under a catalogue name.
  EXPECT_EQ(ok("editar_amenaza", rename), "null");
  rename["name"] = "Incendios";
  rename["id"] = 12;
  EXPECT_EQ(ok("editar_amenaza", rename), "null");
  EXPECT_EQ(linked(11), (Ids{6, 7, 8})) << "a rename leaves the threat's links as they were";
  EXPECT_EQ(linked(12), Ids{}) << "a rename copies no catalogue links";
  // Threat 11 still has links that reference it, so the foreign key keeps it from being deleted.
  EXPECT_EQ(err("eliminar_amenaza", {{"id", 11}}), "FOREIGN KEY constraint failed");

  // Opening the file again, as the program's next start would, runs the catalogue linking once
  // more. linked reads the result through the fixture's own connection.
  auto next_start = db::init_database((dir_ / "velmora.db").string());
  ASSERT_TRUE(next_start.ok()) << next_start.error().display();
  EXPECT_EQ(linked(11), (Ids{6, 7, 8})) << "the next start keeps the renamed threat's links";
  // The controls of the catalogue Incendios, 17, 18, 20 and 21, now reach the renamed threat 12.
  EXPECT_EQ(linked(12), (Ids{17, 18, 20, 21}))
      << "the next start links a threat renamed to a catalogue name";
}

// Each command finalises every statement it prepared, on success and on failure alike.
TEST_F(PartialFailures, NoStatementOutlivesItsCommand) {
  // One threat and one applied control give the commands below something to find.
  std::int32_t threat = add_threat(asset_);
  std::int32_t applied = add_applied(threat, asset_);
  json activo = {{"name", "n"},       {"type", "t"},           {"category", "c"},
                 {"owner", "o"},      {"criticality", "Alto"}, {"status", "s"},
                 {"lastUpdate", "d"}, {"userId", user_},       {"id", asset_}};
  json custom = {{"threatId", threat},
                 {"name", "n"},
                 {"description", "d"},
                 {"type", "t"},
                 {"threatType", "Humana"}};
  json threat_args = amenaza("Phishing");
  threat_args["id"] = threat;
  // Failures are reached as well as successes: the second registration repeats the first address,
  // and the second login names an unknown address.
  const std::pair<const char*, json> calls[] = {
      {"registrar_usuario",
       {{"email", "b@x.co"}, {"password", "p"}, {"nombreEmpresa", "E"}, {"nit", "1"}}},
      {"registrar_usuario",
       {{"email", "b@x.co"}, {"password", "p"}, {"nombreEmpresa", "E"}, {"nit", "1"}}},
      {"login_usuario", {{"email", "ana@x.co"}, {"password", "plain"}}},
      {"login_usuario", {{"email", "nadie@x.co"}, {"password", "plain"}}},
      {"crear_activo", activo},
      {"get_activos_by_user", {{"userId", user_}}},
      {"editar_activo", activo},
      {"eliminar_activo", {{"id", asset_}}},
      {"crear_amenaza", threat_args},
      {"crear_amenaza", amenaza("Propia")},
      {"obtener_amenazas_por_activo", {{"assetId", asset_}}},
      {"editar_amenaza", threat_args},
      {"eliminar_amenaza", {{"id", threat}}},
      {"aplicar_control", {{"controlId", 3}, {"threatId", threat}, {"assetId", asset_}}},
      {"aplicar_control", {{"controlId", 999}, {"threatId", threat}, {"assetId", asset_}}},
      {"obtener_controles_por_tipo", {{"threatType", "Humana"}}},
      {"obtener_controles_aplicados", {{"threatId", threat}}},
      {"actualizar_estado_control", {{"id", applied}, {"status", "Verificado"}}},
      {"eliminar_control_aplicado", {{"id", applied}}},
      {"obtener_controles_por_amenaza", {{"threatId", 2}}},
      {"agregar_control_personalizado", custom},
      {"obtener_resumen_dashboard", {{"userId", user_}}},
  };
  for (const auto& [command, args] : calls) {
    call(command, args);
    log_in_as(user_);  // a failed login ends the session
    // The check runs after every call, so the message names the command that left a statement
    // behind.
    EXPECT_EQ(sqlite3_next_stmt(db(), nullptr), nullptr)
        << command << " left a statement unfinalised";
  }
}

// The same file, opened read-only, behind a second command state: writes fail with SQLite's text
// and change nothing, reads answer as before.
TEST_F(PartialFailures, ReadOnlyFileRefusesEveryWriteWithSqlitesText) {
  std::int32_t threat = add_threat(asset_);
  std::int32_t applied = add_applied(threat, asset_);
  // A second connection opened read-only on the same file, wrapped and registered in a registry of
  // its own. Its session is set directly.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir_ / "velmora.db").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  shell::StateRegistry read_only;
  ASSERT_TRUE(register_command_state(read_only, db::Connection(raw)));
  read_only.get<LoginSession>()->account = user_;

  json activo = {{"name", "n"},       {"type", "t"},           {"category", "c"},
                 {"owner", "o"},      {"criticality", "Alto"}, {"status", "s"},
                 {"lastUpdate", "d"}, {"userId", user_},       {"id", asset_}};
  json threat_args = amenaza("x");
  threat_args["id"] = threat;
  const std::pair<const char*, json> writes[] = {
      {"registrar_usuario",
       {{"email", "b@x.co"}, {"password", "p"}, {"nombreEmpresa", "E"}, {"nit", "1"}}},
      {"crear_activo", activo},
      {"editar_activo", activo},
      {"eliminar_activo", {{"id", asset_}}},
      {"crear_amenaza", threat_args},
      {"editar_amenaza", threat_args},
      {"eliminar_amenaza", {{"id", threat}}},
      {"aplicar_control", {{"controlId", 3}, {"threatId", threat}, {"assetId", asset_}}},
      {"actualizar_estado_control", {{"id", applied}, {"status", "Verificado"}}},
      {"eliminar_control_aplicado", {{"id", applied}}},
      {"agregar_control_personalizado",
       {{"threatId", threat},
        {"name", "n"},
        {"description", "d"},
        {"type", "t"},
        {"threatType", "Humana"}}},
  };
  // Baselines taken before the writes: the changes counted on the fixture connection, and the
  // number of threats in the file.
  const auto changes = sqlite3_total_changes(db());
  const auto threats = count("SELECT COUNT(*) FROM threats");
  for (const auto& [command, args] : writes) {
    // Each write command goes to the read-only state and must reject with SQLite's read-only
    // message.
    auto reply = dispatch_command(read_only, shell::PageCommand{command, args});
    ASSERT_TRUE(reply) << command;
    EXPECT_FALSE(reply->resolved) << command;
    EXPECT_EQ(reply->body, "attempt to write a readonly database") << command;
  }
  EXPECT_EQ(sqlite3_total_changes(db()), changes);
  // The file must still hold the same number of threats.
  EXPECT_EQ(count("SELECT COUNT(*) FROM threats"), threats);
  // A read through the same read-only state still resolves and lists the threat made by
  // add_threat.
  auto listed = dispatch_command(
      read_only, shell::PageCommand{"obtener_amenazas_por_activo", json{{"assetId", asset_}}});
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->resolved) << listed->body;
  EXPECT_NE(listed->body.find("Amenaza propia"), std::string::npos);
}

}  // namespace
}  // namespace corvantis::commands::testing
