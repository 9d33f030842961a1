#pragma once
// The accounts: the table users.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "db/records.h"
#include "db/store_error.h"

namespace corvantis::db {

// Stores the credential text as handed over. Yields the changed-row count (1), or the engine
// failure: "UNIQUE constraint failed: users.email" for a stored e-mail, a lock, a full disk.
Result<int> insert_user(sqlite3* db, std::string_view email, std::string_view password,
                        std::string_view nombre_empresa, std::string_view nit);
// Exact, case-sensitive e-mail match. Yields the account with its stored credential, no value
// when no account has it, or the failure of the step or of reading the row.
Result<std::optional<User>> user_by_email(sqlite3* db, std::string_view email);
// Replaces the stored credential of account `id`; an id without an account changes nothing and
// succeeds. Fails with the engine failure.
Status update_user_password(sqlite3* db, std::int32_t id, std::string_view password);

}  // namespace corvantis::db
