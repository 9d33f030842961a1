/*
 * Keeps the process's connection and login session in the shell registry and makes command bodies
 * run under DbLock, which ends the process rather than let a command run after another failed
 * under the lock.
 */
#include "commands/state.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

namespace corvantis::commands {

bool register_command_state(shell::StateRegistry& registry, db::Connection connection) {
  // Both registrations run before the results are combined, so a refused first one still registers
  // the session.
  bool state = registry.manage(DbState(std::move(connection)));
  bool session = registry.manage(LoginSession{});
  return state && session;
}

void end_session(const shell::StateRegistry& registry) {
  auto* state = registry.get<DbState>();
  auto* session = registry.get<LoginSession>();
  if (state == nullptr || session == nullptr) return;
  DbLock lock(*state);
  session->account.reset();
  ++session->generation;
}

void fatal(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  // std::_Exit runs no destructors or atexit handlers, so the explicit flush is what gets the
  // message out.
  std::_Exit(101);
}

DbLock::DbLock(DbState& state)
    : state_(state), lock_(state.mutex), exceptions_at_entry_(std::uncaught_exceptions()) {
  if (state_.poisoned) fatal("DbState lock poisoned: a command failed while holding it");
}

DbLock::~DbLock() {
  // More uncaught exceptions than at entry means unwinding passes through this lock; the flag is
  // set before lock_ releases the mutex.
  if (std::uncaught_exceptions() > exceptions_at_entry_) state_.poisoned = true;
}

void DbLock::fail(const char* message) {
  state_.poisoned = true;
  fatal(message);
}

std::int32_t narrow_row_id(DbLock& lock, std::int64_t id, const char* failure) {
  if (id < std::numeric_limits<std::int32_t>::min() ||
      id > std::numeric_limits<std::int32_t>::max())
    lock.fail(failure);
  return static_cast<std::int32_t>(id);
}

}  // namespace corvantis::commands
