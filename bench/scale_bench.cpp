// Commands at scale: fills one account with N assets, N threats and N applied controls, then times
// every command through the dispatcher beside the same SQL run bare on SQLite, and the threat
// screen's per-asset gather (one threat list per asset, one after another).
//
//   corvantis-scale-bench [--sizes 1000,10000,50000] [--keep DIR] [--work DIR] [--without-indexes]
//
// The measured files live in memory (/dev/shm) unless --work DIR puts them on a disk, where each
// write also waits for the disk.
// --keep DIR leaves a copy of each register as filled in DIR/N/velmora.db (account
// "escala@corvantis.test", password "escala-2024") for the screen benchmark; --without-indexes
// drops the lookup indexes after opening, to compare with files made by the earlier build. Not part
// of the test command.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bare_sql.h"
#include "commands/dispatch.h"
#include "commands/state.h"
#include "db/database.h"
#include "platform/allocator.h"

namespace {

using Clock = std::chrono::steady_clock;
// Used both to register and to log in, so the session the commands run under belongs to this
// account.
constexpr const char* kEmail = "escala@corvantis.test";
constexpr const char* kPassword = "escala-2024";

// std::exit does not unwind the stack, so destructors of locals such as Register, and the
// scratch-directory cleanup in main, do not run on this path.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "scale bench: %s\n", what.c_str());
  std::exit(1);
}

// An empty keep means no copy is written; an empty work means /dev/shm, or /tmp where that is
// missing.
struct Options {
  std::vector<int> sizes{1000, 10000, 50000};
  std::string keep;
  std::string work;  // where the measured files live; memory-backed by default
  // When set, the register drops its lookup indexes after the fill and after any kept copy is
  // written.
  bool without_indexes = false;
};

// A value-taking flag with no value after it, or any unknown flag, ends in the usage message.
// --sizes replaces the defaults rather than adding to them.
Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--without-indexes") {
      o.without_indexes = true;
    } else if (flag == "--sizes" && i + 1 < argc) {
      o.sizes.clear();
      std::string list = argv[++i];
      // Splits on commas: "1000,5000" yields 1000 (at 0, comma 4) then 5000 (at 5, comma set to
      // the end). A trailing comma ends the loop without an empty item. An empty item in the
      // middle, as in "1000,,5", makes std::stoi throw, which nothing here catches.
      for (std::size_t at = 0; at < list.size();) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        o.sizes.push_back(std::stoi(list.substr(at, comma - at)));
        at = comma + 1;
      }
    } else if (flag == "--keep" && i + 1 < argc) {
      o.keep = argv[++i];
    } else if (flag == "--work" && i + 1 < argc) {
      o.work = argv[++i];
    } else {
      die("usage: corvantis-scale-bench [--sizes 1000,10000] [--keep DIR] [--work DIR] "
          "[--without-indexes]");
    }
  }
  return o;
}

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  // The message is allocated by SQLite; the process exits right after, so it is never freed.
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
    die(sql + ": " + (message ? message : "?"));
}

// A prepared statement run once per row of the fill.
class Insert {
 public:
  // Prepared once and reused for every row of the fill; a prepare failure ends the run.
  Insert(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) die(sql);
  }
  ~Insert() { sqlite3_finalize(statement_); }
  // The length is given explicitly and SQLITE_TRANSIENT copies the bytes, so callers may pass
  // temporaries built on the spot.
  Insert& text(int index, const std::string& value) {
    sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  Insert& null(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
  }
  Insert& number(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  // Bindings survive sqlite3_reset, so each row must rebind every parameter whose value changes;
  // the threat loop rebinds ?2 on every row, whether as NULL or as text.
  void run() {
    if (sqlite3_step(statement_) != SQLITE_DONE) die("insert failed");
    sqlite3_reset(statement_);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Bare SQL: prepare, bind, step through every row reading each column, finalise.
std::size_t run_sql(sqlite3* db, const char* sql, const std::vector<std::string>& params) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) die(sql);
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::string& p = params[i];
    const int index = static_cast<int>(i) + 1;
    // The parameter type is read from the first character: "1" binds integer 1, "Técnica" binds
    // text, and an empty string binds empty text, not NULL.
    if (!p.empty() && (std::isdigit(static_cast<unsigned char>(p[0])) || p[0] == '-'))
      sqlite3_bind_int64(statement, index, std::stoll(p));
    else
      sqlite3_bind_text(statement, index, p.data(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
  }
  const std::size_t bytes = corvantis::bench::read_all_rows(statement);
  // Finalise reports an error from the last step, so a failing statement ends the run here.
  if (sqlite3_finalize(statement) != SQLITE_OK) die(sql);
  return bytes;
}

class Register {
 public:
  Register(const std::filesystem::path& file, int size, bool without_indexes,
           const std::filesystem::path& keep)
      : size_(size) {
    // Order matters: register and log in through the commands so the session holds the account,
    // then fill, then copy, and only then drop indexes, so any kept copy still has them.
    auto opened = corvantis::db::init_database(file.string());
    if (!opened) die(opened.error().display());
    corvantis::commands::register_command_state(registry_, std::move(opened).value());
    must("registrar_usuario", {{"email", kEmail},
                               {"password", kPassword},
                               {"nombreEmpresa", "Escala S.A.S."},
                               {"nit", "900123456-7"}});
    must("login_usuario", {{"email", kEmail}, {"password", kPassword}});
    fill();
    // The screens are measured on the register as filled, before the commands below add rows.
    if (!keep.empty()) exec(db(), "VACUUM INTO '" + keep.string() + "'");
    if (without_indexes) {
      // For a statement of the form CREATE INDEX IF NOT EXISTS name ON ..., the text after "EXISTS
      // " up to the next space is taken as the index name.
      for (std::string_view create : corvantis::db::kCreateIndexStatements) {
        const std::string_view marker = "EXISTS ";
        auto name = create.substr(create.find(marker) + marker.size());
        exec(db(), "DROP INDEX IF EXISTS " + std::string(name.substr(0, name.find(' '))));
      }
    }
  }

  // Borrowed; DbState owns the connection.
  sqlite3* db() { return registry_.get<corvantis::commands::DbState>()->connection.get(); }
  int size() const { return size_; }

  // A missing handler or an unresolved reply ends the run with the reply body, so every timed
  // figure comes from a command that succeeded.
  std::string call(const char* name, const nlohmann::json& args) {
    corvantis::shell::PageCommand command{name, args};
    auto reply = corvantis::commands::dispatch_command(registry_, command);
    if (!reply || !reply->resolved)
      die(std::string(name) + " failed: " + (reply ? reply->body : "not found"));
    return reply->body;
  }
  // For calls whose reply is not needed; failures still end the run.
  void must(const char* name, const nlohmann::json& args) { (void)call(name, args); }

  // Spare rows that nothing refers to, for the delete commands.
  std::int64_t spare_asset() {
    // Inserted in each delete benchmark's untimed setup, so every timed delete removes a row that
    // exists. The id comes from sqlite3_last_insert_rowid on this connection.
    exec(db(),
         "INSERT INTO activos (name, type, category, owner, criticality, status, last_update, "
         "user_id) VALUES ('Repuesto','Digital','SW-(Software)','TI','Bajo','Activo',"
         "'2024-05-01',1)");
    return sqlite3_last_insert_rowid(db());
  }
  std::int64_t spare_threat() {
    exec(db(),
         "INSERT INTO threats (name, description, type, severity, frecuencia, asset_id) VALUES "
         "('Repuesto',NULL,'Técnica','Bajo','Bajo',1)");
    return sqlite3_last_insert_rowid(db());
  }
  std::int64_t spare_applied() {
    // Reuses the filled threat 11 and asset 1 rather than adding rows for them.
    exec(db(),
         "INSERT INTO controls_applied (control_id, threat_id, asset_id, status) VALUES "
         "(1, 11, 1, 'Pendiente')");
    return sqlite3_last_insert_rowid(db());
  }

 private:
  // Writes size_ assets, then size_ threats, then size_ applied controls inside one transaction;
  // the inner block finalises the three prepared statements before COMMIT.
  void fill() {
    static const char* kCategories[] = {"HW-(Hardware)", "SW-(Software)", "D-(Datos/ Informacion)",
                                        "COM-(Redes de Comunicaciones)"};
    static const char* kLevels[] = {"Crítico", "Alto", "Medio", "Bajo"};
    static const char* kTypes[] = {"Natural", "Técnica", "Humana", "Accidental"};
    static const char* kStatuses[] = {"Pendiente", "Implementado", "Verificado"};
    exec(db(), "BEGIN");
    {
      Insert asset(db(),
                   "INSERT INTO activos (name, type, category, owner, criticality, status, "
                   "last_update, user_id) VALUES (?1, ?2, ?3, ?4, ?5, 'Activo', '2024-05-01', 1)");
      Insert threat(db(),
                    "INSERT INTO threats (name, description, type, severity, frecuencia, "
                    "asset_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
      Insert applied(db(),
                     "INSERT INTO controls_applied (control_id, threat_id, asset_id, status) "
                     "VALUES (?1, ?2, ?3, ?4)");
      // Even rows are digital "Base de datos" assets and odd rows are physical "Servidor" ones; i
      // = 5 gives "Servidor 6", "SW-(Software)", owner "Área 5" and criticality "Alto".
      for (int i = 0; i < size_; ++i) {
        asset.text(1, (i % 2 ? "Servidor " : "Base de datos ") + std::to_string(i + 1))
            .text(2, i % 2 ? "Físico" : "Digital")
            .text(3, kCategories[i % 4])
            .text(4, "Área " + std::to_string(i % 17))
            .text(5, kLevels[i % 4])
            .run();
      }
      // Threat i+1 of the account bears on asset i+1; applied control i+1 answers it.
      for (int i = 0; i < size_; ++i) {
        threat.text(1, "Amenaza " + std::to_string(i + 1));
        // Every third description is NULL and the rest carry embedded double quotes, so replies
        // include both kinds.
        if (i % 3 == 0)
          threat.null(2);
        else
          threat.text(2, "Descripción \"" + std::to_string(i) + "\"");
        // Severity steps every four rows while frecuencia steps every row, so the two are not in
        // lockstep. For example, i = 6 gives type "Humana", severity "Alto", frecuencia "Medio"
        // and asset 7.
        threat.text(3, kTypes[i % 4])
            .text(4, kLevels[(i / 4) % 4])
            .text(5, kLevels[i % 4])
            .number(6, i + 1)
            .run();
      }
      // Control ids cycle from 1 to 33 and statuses cycle through three values; for example, i = 0
      // is a "Pendiente" row with control 1, threat 11 and asset 1.
      for (int i = 0; i < size_; ++i)
        applied.number(1, 1 + i % 33)
            .number(2, 11 + i)
            .number(3, i + 1)
            .text(4, kStatuses[i % 3])
            .run();
    }
    exec(db(), "COMMIT");
  }

  int size_;
  corvantis::shell::StateRegistry registry_;
};

// Median of `runs` timings of `body` in milliseconds; `setup` runs untimed before each.
double median_ms(int runs, const std::function<void(int)>& body,
                 const std::function<void(int)>& setup = nullptr, int warmup = 2) {
  // Each call gets a distinct index from 0 to runs + warmup − 1, warmup calls first and untimed,
  // and setup runs before the clock starts. With an odd count such as 21, element 10 of the 21
  // sorted times is the true median.
  std::vector<double> times;
  for (int r = -warmup; r < runs; ++r) {
    if (setup) setup(r + warmup);
    auto start = Clock::now();
    body(r + warmup);
    auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (r >= 0) times.push_back(elapsed);
  }
  std::sort(times.begin(), times.end());
  // times holds exactly runs entries, so runs must be at least one.
  return times[times.size() / 2];
}

struct Figure {
  // The same median taken for the command through the dispatcher and for its bare SQL.
  double command_ms = 0, bare_ms = 0;
};

using Row = std::map<int, Figure>;  // size -> figure

// Bare-side statements for the read commands, each bound from run_sql's parameter list.
const char* const kActivosSql =
    "SELECT id, name, type, category, owner, criticality, status, last_update, user_id\n"
    "        FROM activos WHERE user_id = ?1";
const char* const kThreatsSql =
    "SELECT id, name, description, type, severity, frecuencia, asset_id\n"
    "        FROM threats WHERE asset_id = ?1";
const char* const kAppliedSql =
    "SELECT ca.id, c.id, c.name, ca.threat_id, ca.asset_id, ca.status\n"
    "         FROM controls_applied ca\n"
    "         JOIN controls c ON c.id = ca.control_id\n"
    "         WHERE ca.threat_id = ?1";
const char* const kControlsByThreatSql =
    "SELECT c.id, c.name, c.description, c.type, c.threat_type\n"
    "         FROM controls c\n"
    "         INNER JOIN threat_controls tc ON c.id = tc.control_id\n"
    "         WHERE tc.threat_id = ?1";
const char* const kControlsByTypeSql =
    "SELECT id, name, description, type, threat_type FROM controls WHERE threat_type = ?1";
// Eleven counts. On a fresh fill of n = 1000 the third returns 250, since severity is "Crítico"
// only when i / 4 % 4 == 0, and the last returns 0 because every filled asset has an applied
// control.
const char* const kDashboardSql[] = {
    "SELECT COUNT(*) FROM activos WHERE user_id = ?1",
    "SELECT COUNT(*)\n        FROM threats t\n        INNER JOIN activos a ON t.asset_id = a.id\n"
    "        WHERE a.user_id = ?1",
    "SELECT COUNT(*)\n        FROM threats t\n        INNER JOIN activos a ON t.asset_id = a.id\n"
    "        WHERE a.user_id = ?1 AND (LOWER(t.severity) = 'crítico' OR LOWER(t.severity) = "
    "'critico')",
    "SELECT COUNT(*) FROM controls_applied ca\n        INNER JOIN activos a ON ca.asset_id = "
    "a.id\n        WHERE a.user_id = ?1",
    "SELECT COUNT(*) FROM controls_applied ca\n        INNER JOIN activos a ON ca.asset_id = "
    "a.id\n        WHERE a.user_id = ?1 AND (LOWER(ca.status) = 'implementado' OR "
    "LOWER(ca.status) = 'verificado')",
    "SELECT COUNT(*) FROM controls_applied ca\n        INNER JOIN activos a ON ca.asset_id = "
    "a.id\n        WHERE a.user_id = ?1 AND LOWER(ca.status) = 'pendiente'",
    "SELECT COUNT(*)\n        FROM threats t\n        INNER JOIN activos a ON t.asset_id = a.id\n"
    "        WHERE a.user_id = ?1 AND (LOWER(t.severity) = 'crítico' OR LOWER(t.severity) = "
    "'critico')",
    "SELECT COUNT(*)\n        FROM threats t\n        INNER JOIN activos a ON t.asset_id = a.id\n"
    "        WHERE a.user_id = ?1 AND t.severity = 'Alto'",
    "SELECT COUNT(*)\n        FROM threats t\n        INNER JOIN activos a ON t.asset_id = a.id\n"
    "        WHERE a.user_id = ?1 AND t.severity = 'Medio'",
    "SELECT COUNT(*)\n        FROM threats t\n        INNER JOIN activos a ON t.asset_id = a.id\n"
    "        WHERE a.user_id = ?1 AND t.severity = 'Bajo'",
    "SELECT COUNT(*) FROM activos a\n        LEFT JOIN controls_applied ca ON a.id = "
    "ca.asset_id\n        WHERE a.user_id = ?1 AND ca.id IS NULL",
};

// Every status update really changes the row (SQLite skips rewriting an unchanged one).
const char* const kNewStatuses[] = {"Aprobado", "Revisado"};

// Times each command and its bare SQL on the same register, in a fixed sequence where writes add
// rows that later figures see. Names enter order the first time they appear, so the printed rows
// follow this sequence at every size.
void measure(Register& r, std::map<std::string, Row>& table, std::vector<std::string>& order) {
  const int n = r.size();
  sqlite3* db = r.db();
  // A later put under the same name and size overwrites the earlier figure.
  auto put = [&](const std::string& name, Figure f) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    table[name][n] = f;
  };
  // Scatters successive calls over assets 1 to n: with n = 1000, k = 0 gives asset 1, k = 1 gives
  // 920 and k = 3 gives 758.
  auto asset_of = [n](int k) { return 1 + (k * 7919) % n; };

  put("get_activos_by_user", {median_ms(21,
                                        [&](int) {
                                          r.must("get_activos_by_user", {{"userId", 1}});
                                        }),
                              median_ms(21, [&](int) { run_sql(db, kActivosSql, {"1"}); })});
  // Each filled asset has exactly one threat, so before later writes add more, each call returns
  // one row.
  put("obtener_amenazas_por_activo",
      {median_ms(101,
                 [&](int k) {
                   r.must("obtener_amenazas_por_activo", {{"assetId", asset_of(k)}});
                 }),
       median_ms(101, [&](int k) { run_sql(db, kThreatsSql, {std::to_string(asset_of(k))}); })});
  put("obtener_controles_aplicados",
      {median_ms(101,
                 [&](int k) {
                   // By the fill's layout, the threat on asset a has id 10 + a, so this asks for
                   // the applied controls of the chosen asset's threat.
                   r.must("obtener_controles_aplicados", {{"threatId", 10 + asset_of(k)}});
                 }),
       median_ms(101,
                 [&](int k) { run_sql(db, kAppliedSql, {std::to_string(10 + asset_of(k))}); })});
  put("obtener_controles_por_amenaza",
      {median_ms(101,
                 [&](int k) {
                   // Threats 1 to 10 are the ones below the filled range, which starts at 11.
                   r.must("obtener_controles_por_amenaza", {{"threatId", 1 + k % 10}});
                 }),
       median_ms(101,
                 [&](int k) { run_sql(db, kControlsByThreatSql, {std::to_string(1 + k % 10)}); })});
  put("obtener_controles_por_tipo",
      {median_ms(101,
                 [&](int) {
                   r.must("obtener_controles_por_tipo", {{"threatType", "Técnica"}});
                 }),
       median_ms(101, [&](int) { run_sql(db, kControlsByTypeSql, {"Técnica"}); })});
  // Only 11 runs, because each call issues eleven counts over the whole account.
  put("obtener_resumen_dashboard",
      {median_ms(11,
                 [&](int) {
                   r.must("obtener_resumen_dashboard", {{"userId", 1}});
                 }),
       median_ms(11, [&](int) {
         for (const char* sql : kDashboardSql) run_sql(db, sql, {"1"});
       })});

  const nlohmann::json asset_fields = {
      {"name", "Portátil"},    {"type", "Físico"},   {"category", "HW-(Hardware)"}, {"owner", "TI"},
      {"criticality", "Alto"}, {"status", "Activo"}, {"lastUpdate", "2024-06-01"}};
  put("crear_activo",
      {median_ms(51,
                 [&](int) {
                   // The copy of the fields is made inside the timed call, so it counts toward the
                   // command figure.
                   auto args = asset_fields;
                   args["userId"] = 1;
                   r.must("crear_activo", args);
                 }),
       median_ms(51, [&](int) {
         run_sql(
             db,
             "INSERT INTO activos (name, type, category, owner, criticality, status, "
             "last_update, user_id)\n        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
             {"Portátil", "Físico", "HW-(Hardware)", "TI", "Alto", "Activo", "2024-06-01", "1"});
       })});
  // The command edits asset_of(k) with the same values each time. With n = 1000, the bare side's k
  // = 0 becomes 500 and edits asset 501 instead of asset 1.
  put("editar_activo",
      {median_ms(51,
                 [&](int k) {
                   auto args = asset_fields;
                   args["id"] = asset_of(k);
                   r.must("editar_activo", args);
                 }),
       median_ms(51, [&](int k) {
         k += 500;  // rows the command did not write, so the update changes them too
         run_sql(db,
                 "UPDATE activos \n        SET name = ?1, type = ?2, category = ?3, owner = ?4, "
                 "criticality = ?5, status = ?6, last_update = ?7 \n        WHERE id = ?8",
                 {"Portátil", "Físico", "HW-(Hardware)", "TI", "Alto", "Activo", "2024-06-01",
                  std::to_string(asset_of(k))});
       })});
  // Shared between setup and body: setup stores a fresh spare id and the timed body deletes it, 53
  // times per side including warmup.
  std::int64_t spare = 0;
  put("eliminar_activo",
      {median_ms(
           51,
           [&](int) {
             r.must("eliminar_activo", {{"id", spare}});
           },
           [&](int) { spare = r.spare_asset(); }),
       median_ms(
           51,
           [&](int) { run_sql(db, "DELETE FROM activos WHERE id = ?1", {std::to_string(spare)}); },
           [&](int) { spare = r.spare_asset(); })});

  const nlohmann::json threat_fields = {{"name", "Amenaza nueva"},
                                        {"description", nullptr},
                                        {"type", "Técnica"},
                                        {"severity", "Alto"},
                                        {"frecuencia", "Medio"}};
  put("crear_amenaza",
      {median_ms(51,
                 [&](int k) {
                   auto args = threat_fields;
                   args["assetId"] = asset_of(k);
                   r.must("crear_amenaza", args);
                 }),
       median_ms(51, [&](int k) {
         // The bare side issues two statements per timed call, an insert and then a lookup by
         // name.
         run_sql(db,
                 "INSERT INTO threats (name, description, type, severity, frecuencia, "
                 "asset_id)\n        VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {"Amenaza nueva", "", "Técnica", "Alto", "Medio", std::to_string(asset_of(k))});
         run_sql(db, "SELECT id FROM threats WHERE name = ?1 AND asset_id IS NULL",
                 {"Amenaza nueva"});
       })});
  put("editar_amenaza",
      {median_ms(51,
                 [&](int k) {
                   auto args = threat_fields;
                   // Threat 10 + a is asset a's own threat, so the edit keeps it on the same
                   // asset.
                   args["id"] = 10 + asset_of(k);
                   args["assetId"] = asset_of(k);
                   r.must("editar_amenaza", args);
                 }),
       median_ms(51, [&](int k) {
         k += 500;
         run_sql(db,
                 "UPDATE threats \n        SET name = ?1, description = ?2, type = ?3, severity "
                 "= ?4, frecuencia = ?5, asset_id = ?6 \n        WHERE id = ?7",
                 {"Amenaza nueva", "", "Técnica", "Alto", "Medio", std::to_string(asset_of(k)),
                  std::to_string(10 + asset_of(k))});
       })});
  put("eliminar_amenaza",
      {median_ms(
           51,
           [&](int) {
             r.must("eliminar_amenaza", {{"id", spare}});
           },
           [&](int) { spare = r.spare_threat(); }),
       median_ms(
           51,
           [&](int) { run_sql(db, "DELETE FROM threats WHERE id = ?1", {std::to_string(spare)}); },
           [&](int) { spare = r.spare_threat(); })});

  put("aplicar_control",
      {median_ms(51,
                 [&](int k) {
                   // Each call adds one applied row of control 2 to the chosen asset's threat; the
                   // bare side adds the same shape of row.
                   r.must("aplicar_control", {{"controlId", 2},
                                              {"threatId", 10 + asset_of(k)},
                                              {"assetId", asset_of(k)}});
                 }),
       median_ms(51, [&](int k) {
         run_sql(db,
                 "INSERT INTO controls_applied (control_id, threat_id, asset_id, status)\n"
                 "        VALUES (?1, ?2, ?3, 'Pendiente')",
                 {"2", std::to_string(10 + asset_of(k)), std::to_string(asset_of(k))});
       })});
  put("actualizar_estado_control",
      {median_ms(
           51,
           [&](int k) {
             r.must("actualizar_estado_control", {{"id", asset_of(k)}, {"status", "Implementado"}});
           }),
       median_ms(51, [&](int k) {
         // Alternates between the two new statuses by the parity of k, and uses asset_of(k + 500)
         // for the id, as the bare asset edit does.
         run_sql(db, "UPDATE controls_applied SET status = ?1 WHERE id = ?2",
                 {kNewStatuses[k % 2], std::to_string(asset_of(k + 500))});
       })});
  put("eliminar_control_aplicado", {median_ms(
                                        51,
                                        [&](int) {
                                          r.must("eliminar_control_aplicado", {{"id", spare}});
                                        },
                                        [&](int) { spare = r.spare_applied(); }),
                                    median_ms(
                                        51,
                                        [&](int) {
                                          run_sql(db, "DELETE FROM controls_applied WHERE id = ?1",
                                                  {std::to_string(spare)});
                                        },
                                        [&](int) { spare = r.spare_applied(); })});

  // The threat screen's gather as the back end sees it: one list per asset, in list order.
  const int gathers = n <= 10000 ? 3 : 1;
  // Three passes up to 10,000 assets and one pass above that, with no warmup since each pass
  // already issues n calls; at n = 50,000 the single pass is its own median.
  put("threat gather (all assets, back end)",
      {median_ms(
           gathers,
           [&](int) {
             // Assets are asked for in id order, one blocking call after another.
             for (int a = 1; a <= n; ++a) r.must("obtener_amenazas_por_activo", {{"assetId", a}});
           },
           nullptr, 0),
       median_ms(
           gathers,
           [&](int) {
             for (int a = 1; a <= n; ++a) run_sql(db, kThreatsSql, {std::to_string(a)});
           },
           nullptr, 0)});
}

// Fewer decimals as values grow: 250.4 prints "250", 3.14159 prints "3.14" and 0.01234 prints
// "0.012".
std::string ms(double value) {
  char text[32];
  if (value >= 100)
    std::snprintf(text, sizeof text, "%.0f", value);
  else if (value >= 1)
    std::snprintf(text, sizeof text, "%.2f", value);
  else
    std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  corvantis::platform::keep_reply_memory();  // as the program's hosts do
  const Options options = parse(argc, argv);
  std::map<std::string, Row> table;
  std::vector<std::string> order;
  for (int size : options.sizes) {
    // Measured files go under --work when given, else under /dev/shm when present, else under
    // /tmp.
    std::string pattern = !options.work.empty() ? options.work + "/corvantis-scale-XXXXXX"
                          : std::filesystem::is_directory("/dev/shm")
                              ? "/dev/shm/corvantis-scale-XXXXXX"
                              : "/tmp/corvantis-scale-XXXXXX";
    // mkdtemp rewrites the XXXXXX in pattern's buffer in place.
    const std::filesystem::path dir = mkdtemp(pattern.data());
    std::filesystem::path keep;
    if (!options.keep.empty()) {
      const auto folder = std::filesystem::path(options.keep) / std::to_string(size);
      // Clearing the size's folder first leaves no old velmora.db for VACUUM INTO to fail on.
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      keep = folder / "velmora.db";
    }
    std::fprintf(stderr, "filling %d assets, threats and applied controls...\n", size);
    {
      // The inner block ends the register's lifetime before its directory is removed.
      Register r(dir / "velmora.db", size, options.without_indexes, keep);
      measure(r, table, order);
    }
    std::filesystem::remove_all(dir);
  }

  // Prints a Markdown table with one column per size and one row per command, in first-measured
  // order.
  std::printf("| command (median ms, command / bare SQL) |");
  for (int size : options.sizes) std::printf(" %d |", size);
  std::printf("\n|---|");
  for (std::size_t i = 0; i < options.sizes.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const auto& name : order) {
    std::printf("| %s |", name.c_str());
    for (int size : options.sizes) {
      const Figure& f = table[name][size];
      // Each cell reads command / bare with their ratio: 2.5 and 2.0 print "2.50 / 2.00 (1.25×)".
      // A bare time of 0 prints a ratio of 0 instead of dividing.
      std::printf(" %s / %s (%.2f×) |", ms(f.command_ms).c_str(), ms(f.bare_ms).c_str(),
                  f.bare_ms > 0 ? f.command_ms / f.bare_ms : 0.0);
    }
    std::printf("\n");
  }
  return 0;
}
