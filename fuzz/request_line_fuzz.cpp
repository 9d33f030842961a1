// The headless hosts' request lines: any line gives exactly one answer line, a JSON object with
// either "ok" or "err".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cmd/request_line.h"
#include "commands/state.h"
#include "shell/ipc/state_registry.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// One in-memory database for the whole run; each input runs inside a savepoint rolled back
// afterwards, logged out, so every input starts from the same state.
corvantis::shell::StateRegistry& registry() {
  static auto* registry = [] {
    auto* made = new corvantis::shell::StateRegistry;
    require(corvantis::tools::open_command_state(*made, ":memory:"),
            "the in-memory database opens");
    return made;
  }();
  return *registry;
}

void run(sqlite3* db, const char* sql) {
  require(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvantis;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  (void)tools::parse_request(line);

  auto& registry = ::registry();
  sqlite3* db = registry.get<commands::DbState>()->connection.get();
  registry.get<commands::LoginSession>()->account.reset();
  run(db, "SAVEPOINT fuzz_input");
  const std::string answer = tools::answer_request(registry, line);
  require(answer.find('\n') == std::string::npos, "the answer is one line");
  const auto value = nlohmann::json::parse(answer, nullptr, false);
  require(value.is_object() && value.size() == 1 && (value.contains("ok") || value.contains("err")),
          "the answer is {\"ok\":...} or {\"err\":...}");
  run(db, "ROLLBACK TO fuzz_input");
  run(db, "RELEASE fuzz_input");
  return 0;
}
