#pragma once
#include <sqlite3.h>

#include <optional>
#include <string_view>

#include "db/records.h"
#include "db/store_error.h"

namespace corvantis::db {

// Stores the credential text as handed over; the result is the changed-row count.
Result<int> insert_user(sqlite3* db, std::string_view email, std::string_view password,
                        std::string_view nombre_empresa, std::string_view nit);
// Exact, case-sensitive e-mail match; no value when no account has it.
Result<std::optional<User>> user_by_email(sqlite3* db, std::string_view email);

}  // namespace corvantis::db
