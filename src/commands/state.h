#pragma once
// State the commands share: the one connection behind its lock, and the login session.

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>

#include "db/database.h"
#include "shell/ipc/state_registry.h"

namespace corvantis::commands {

// The connection of the process. Every command body holds `mutex` for its whole length. A fatal
// failure while it is held marks it poisoned and ends the process; a later lock that finds it
// poisoned ends the process as well.
struct DbState {
  explicit DbState(db::Connection c) : connection(std::move(c)) {}
  // Moved only while being registered, before anyone locks it; the mutex is not carried over.
  DbState(DbState&& other) noexcept
      : connection(std::move(other.connection)), poisoned(other.poisoned) {}

  std::mutex mutex;
  db::Connection connection;
  bool poisoned = false;
};

// The account that logged in last in this run, if any. Read and written only while the DbState
// lock is held. `generation` changes at every login attempt, so that a login whose password check
// ran outside the lock cannot overwrite the outcome of a later attempt.
struct LoginSession {
  std::optional<std::int32_t> account;
  std::uint64_t generation = 0;
};

// Registers the connection as DbState and an empty session. False when either was registered
// already (the first value stays, as the registry keeps it).
bool register_command_state(shell::StateRegistry& registry, db::Connection connection);

// Logs the account of the session out, as a fresh load of the page must: later commands that need
// an account are refused until the next successful login, and a login whose password check is
// still running no longer counts. Does nothing while the state is not registered.
void end_session(const shell::StateRegistry& registry);

// Ends the process with `message` on standard error (exit status 101).
[[noreturn]] void fatal(const char* message);

// Holds the DbState lock for one command body.
class DbLock {
 public:
  explicit DbLock(DbState& state);
  ~DbLock();
  DbLock(const DbLock&) = delete;
  DbLock& operator=(const DbLock&) = delete;

  sqlite3* db() const { return state_.connection.get(); }
  // A broken invariant while the lock is held: marks it poisoned, then ends the process.
  [[noreturn]] void fail(const char* message);

 private:
  DbState& state_;
  std::unique_lock<std::mutex> lock_;
  int exceptions_at_entry_;
};

// A new row id as the 32-bit id of the records; one that does not fit ends the process with
// `failure`.
std::int32_t narrow_row_id(DbLock& lock, std::int64_t id, const char* failure);

}  // namespace corvantis::commands
