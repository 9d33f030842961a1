// Command overhead: each command through the dispatcher beside the same SQL run directly on SQLite.
// Run: build/bench/corvantis-bench (not part of the test command).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bare_sql.h"
#include "commands/dispatch.h"
#include "commands/state.h"
#include "db/activos.h"
#include "db/database.h"
#include "platform/allocator.h"

namespace {

using corvantis::commands::DbState;
using corvantis::commands::LoginSession;

// One database for every benchmark: an account with 1,000 assets, 10,000 threats and 10,000
// applied controls, logged in.
class Fixture {
 public:
  // Builds the shared store once: a scratch directory, the opened database handed to the command
  // state, 21,001 rows written inside one transaction, then a logged-in session. Any failed step
  // aborts the whole run rather than timing a half-filled store.
  Fixture() {
    // /dev/shm keeps the file in memory where it exists, so disk waits stay out of the timings;
    // otherwise /tmp is used.
    std::string pattern = std::filesystem::is_directory("/dev/shm")
                              ? "/dev/shm/corvantis-bench-XXXXXX"
                              : "/tmp/corvantis-bench-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable std::string.
    dir_ = mkdtemp(pattern.data());
    auto opened = corvantis::db::init_database((dir_ / "velmora.db").string());
    if (!opened) std::abort();
    corvantis::commands::register_command_state(registry_, std::move(opened).value());
    // One transaction covers the whole fill, so the 21,001 inserts commit once instead of once
    // each.
    exec("BEGIN");
    exec("INSERT INTO users (email, password, nombre_empresa, nit) VALUES ('a@x.co','p','E','1')");
    for (int i = 0; i < 1000; ++i)
      exec(
          "INSERT INTO activos (name, type, category, owner, criticality, status, last_update, "
          "user_id) VALUES ('Servidor " +
          std::to_string(i) + "','Físico','Hardware','TI','Alto','Activo','2024-05-01',1)");
    const char* severities[] = {"Crítico", "Alto", "Medio", "Bajo"};
    const char* statuses[] = {"Pendiente", "Implementado", "Verificado"};
    for (int i = 0; i < 10000; ++i) {
      // Each asset gets ten threats and ten applied controls; for example i = 1234 gives asset
      // 235, severity "Medio" and status "Implementado".
      int asset = 1 + i % 1000;
      exec(
          "INSERT INTO threats (name, description, type, severity, frecuencia, asset_id) VALUES "
          "('Amenaza','d','Técnica','" +
          std::string(severities[i % 4]) + "','Medio'," + std::to_string(asset) + ")");
      // The threat id is offset by ten from the loop index, the same 11 + i layout the scale
      // benchmark's fill uses.
      exec("INSERT INTO controls_applied (control_id, threat_id, asset_id, status) VALUES (1," +
           std::to_string(11 + i) + "," + std::to_string(asset) + ",'" + statuses[i % 3] + "')");
    }
    exec("COMMIT");
    // Account 1 is the user id every filled asset carries and every command argument below passes.
    registry_.get<LoginSession>()->account = 1;
  }
  // The fixture is a function-local static, so this runs at program exit and removes the database
  // along with its directory.
  ~Fixture() { std::filesystem::remove_all(dir_); }

  // A borrowed pointer; the registry's DbState keeps ownership of the connection.
  sqlite3* db() { return registry_.get<DbState>()->connection.get(); }
  const corvantis::shell::StateRegistry& registry() const { return registry_; }

 private:
  void exec(const std::string& sql) {
    if (sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }

  std::filesystem::path dir_;
  corvantis::shell::StateRegistry registry_;
};

// Built on first use, which happens before a benchmark's timing loop starts, so the fill is never
// inside a measured iteration.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// The command is built once, so each iteration times only the dispatch and reply. A missing
// handler or an unresolved reply marks the benchmark as failed, with the reply body or "not
// found".
void run_command(benchmark::State& state, const char* name, const nlohmann::json& args) {
  auto& f = fixture();
  corvantis::shell::PageCommand command{name, args};
  for (auto _ : state) {
    auto reply = corvantis::commands::dispatch_command(f.registry(), command);
    if (!reply || !reply->resolved) state.SkipWithError(reply ? reply->body.c_str() : "not found");
    benchmark::DoNotOptimize(reply);
  }
}

// Prepares, binds ?1, steps through every row reading each column, finalises.
std::size_t run_sql(sqlite3* db, const char* sql, const char* text, int number) {
  // Mirrors what a caller does per request: a fresh prepare and finalise on every call, so the
  // bare figures include statement compilation.
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v3(db, sql, -1, 0, &statement, nullptr);
  // SQLITE_TRANSIENT makes SQLite take its own copy of the text; a null text means the integer is
  // bound instead.
  if (text)
    sqlite3_bind_text(statement, 1, text, -1, SQLITE_TRANSIENT);
  else
    sqlite3_bind_int64(statement, 1, number);
  const std::size_t bytes = corvantis::bench::read_all_rows(statement);
  sqlite3_finalize(statement);
  return bytes;
}

// The controls table is not touched by the fill, so this pair shows per-call overhead apart from
// data volume.
void BM_Trivial_Command(benchmark::State& state) {
  run_command(state, "obtener_controles_por_tipo", {{"threatType", "Ninguno"}});
}
void BM_Trivial_SQL(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(run_sql(
        f.db(),
        "SELECT id, name, description, type, threat_type FROM controls WHERE threat_type = ?1",
        "Ninguno", 0));
}

// All 1,000 filled assets belong to user 1, so both sides read the full 1,000 rows.
void BM_Activos1000_Command(benchmark::State& state) {
  run_command(state, "get_activos_by_user", {{"userId", 1}});
}
void BM_Activos1000_SQL(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        run_sql(f.db(),
                "SELECT id, name, type, category, owner, criticality, status, "
                "last_update, user_id\n        FROM activos WHERE user_id = ?1",
                nullptr, 1));
}

// Eleven counts run one after another. On the fixture the third returns 2,500 (i % 4 == 0), the
// sixth 3,334 (i % 3 == 0), and the last 0 because every asset has applied controls.
const char* const kDashboardQueries[] = {
    "SELECT COUNT(*) FROM activos WHERE user_id = ?1",
    "SELECT COUNT(*) FROM threats t INNER JOIN activos a ON t.asset_id = a.id WHERE a.user_id = ?1",
    "SELECT COUNT(*) FROM threats t INNER JOIN activos a ON t.asset_id = a.id WHERE a.user_id = ?1 "
    "AND (LOWER(t.severity) = 'crítico' OR LOWER(t.severity) = 'critico')",
    "SELECT COUNT(*) FROM controls_applied ca INNER JOIN activos a ON ca.asset_id = a.id WHERE "
    "a.user_id = ?1",
    "SELECT COUNT(*) FROM controls_applied ca INNER JOIN activos a ON ca.asset_id = a.id WHERE "
    "a.user_id = ?1 AND (LOWER(ca.status) = 'implementado' OR LOWER(ca.status) = 'verificado')",
    "SELECT COUNT(*) FROM controls_applied ca INNER JOIN activos a ON ca.asset_id = a.id WHERE "
    "a.user_id = ?1 AND LOWER(ca.status) = 'pendiente'",
    "SELECT COUNT(*) FROM threats t INNER JOIN activos a ON t.asset_id = a.id WHERE a.user_id = ?1 "
    "AND (LOWER(t.severity) = 'crítico' OR LOWER(t.severity) = 'critico')",
    "SELECT COUNT(*) FROM threats t INNER JOIN activos a ON t.asset_id = a.id WHERE a.user_id = ?1 "
    "AND t.severity = 'Alto'",
    "SELECT COUNT(*) FROM threats t INNER JOIN activos a ON t.asset_id = a.id WHERE a.user_id = ?1 "
    "AND t.severity = 'Medio'",
    "SELECT COUNT(*) FROM threats t INNER JOIN activos a ON t.asset_id = a.id WHERE a.user_id = ?1 "
    "AND t.severity = 'Bajo'",
    "SELECT COUNT(*) FROM activos a LEFT JOIN controls_applied ca ON a.id = ca.asset_id WHERE "
    "a.user_id = ?1 AND ca.id IS NULL",
};

void BM_Dashboard_Command(benchmark::State& state) {
  run_command(state, "obtener_resumen_dashboard", {{"userId", 1}});
}
// Each iteration prepares and finalises all eleven statements, matching one dashboard request.
void BM_Dashboard_SQL(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state)
    for (const char* sql : kDashboardQueries)
      benchmark::DoNotOptimize(run_sql(f.db(), sql, nullptr, 1));
}

BENCHMARK(BM_Trivial_Command);
BENCHMARK(BM_Trivial_SQL);
// Units follow each benchmark's scale, so the paired command and SQL rows read in the same unit.
BENCHMARK(BM_Activos1000_Command)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Activos1000_SQL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Dashboard_Command)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dashboard_SQL)->Unit(benchmark::kMillisecond);

}  // namespace

// The store read alone, to split the command's cost between the store and the reply writer.
void BM_Activos1000_StoreOnly(benchmark::State& state) {
  // Calls the store function directly with a callback that only counts rows, leaving out dispatch
  // and reply writing.
  auto& f = fixture();
  for (auto _ : state) {
    std::size_t rows = 0;
    auto read = corvantis::db::activos_by_user(f.db(), 1,
                                               [&](const corvantis::db::ActivoView&) { ++rows; });
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_Activos1000_StoreOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  corvantis::platform::keep_reply_memory();  // as the program's hosts do
  // Initialize takes the library's own flags out of argc/argv before the registered benchmarks
  // run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
