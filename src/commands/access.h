#pragma once
// Access rights: every command but registration, login and the catalogue lookup needs a logged-in
// account, and may touch only rows of that account. Each check runs under the DbState lock before
// any statement of the command; an id that names no row passes, so the command behaves as it
// would without the check.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

#include "commands/state.h"

namespace corvantis::commands {

inline constexpr const char* kAccessDenied = "Acceso denegado";

// Each returns the rejection text, or nothing when the call may go on.
std::optional<std::string> check_session(const LoginSession& session);
std::optional<std::string> check_account(const LoginSession& session, std::int32_t user_id);
std::optional<std::string> check_asset(sqlite3* db, const LoginSession& session, std::int32_t id);
// Catalogue threats (no asset) belong to nobody: readable only where `catalogue_ok`.
std::optional<std::string> check_threat(sqlite3* db, const LoginSession& session, std::int32_t id,
                                        bool catalogue_ok);
std::optional<std::string> check_applied_control(sqlite3* db, const LoginSession& session,
                                                 std::int32_t id);

}  // namespace corvantis::commands
