// The command dispatcher and its argument decoding. Each line of the input is one page message,
// {"command": NAME, "args": VALUE}, read as the bridge reads it and run on a fresh in-memory
// database whose one account is logged in, so the bodies run and not only the access checks.
// Every input starts from the same rows.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <variant>

#include "commands/dispatch.h"
#include "commands/state.h"
#include "db/database.h"
#include "db/users.h"
#include "shell/ipc/ipc.h"
#include "shell/ipc/state_registry.h"

namespace {

using namespace corvantis;

constexpr std::size_t kMaxCommands = 8;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// One in-memory database for the whole run; each input runs inside a savepoint that is rolled
// back afterwards, so every input starts from the same rows (and reproduces alone).
shell::StateRegistry& registry() {
  static shell::StateRegistry* registry = [] {
    auto* made = new shell::StateRegistry;
    auto opened = db::init_database(":memory:");
    require(opened.ok(), "the in-memory database opens");
    require(commands::register_command_state(*made, std::move(opened).value()),
            "the state registers");
    require(db::insert_user(made->get<commands::DbState>()->connection.get(), "ana@x.co", "clave",
                            "Empresa", "900")
                .ok(),
            "the account is added");
    return made;
  }();
  return *registry;
}

void run(sqlite3* db, const char* sql) {
  require(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& registry = ::registry();
  sqlite3* db = registry.get<commands::DbState>()->connection.get();
  registry.get<commands::LoginSession>()->account = 1;
  run(db, "SAVEPOINT fuzz_input");

  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t n = 0; n < kMaxCommands && !input.empty(); ++n) {
    const auto end = input.find('\n');
    const auto line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

    auto parsed = shell::parse_page_message(line);
    auto* command = std::get_if<shell::PageCommand>(&parsed);
    if (command == nullptr) continue;
    const auto reply = commands::dispatch_command(registry, *command);
    if (reply && reply->resolved)
      require(nlohmann::json::accept(reply->body), "a resolved reply is JSON");
  }
  run(db, "ROLLBACK TO fuzz_input");
  run(db, "RELEASE fuzz_input");
  return 0;
}
