#pragma once
// The assets of the accounts: the table activos.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "db/records.h"
#include "db/store_error.h"

namespace corvantis::db {

struct ActivoFields {
  std::string_view name, type, category, owner, criticality, status, last_update;
};

// Adds an asset of account `user_id`. Yields the new row id, or the engine failure: "FOREIGN KEY
// constraint failed" when no account has that id.
Result<std::int64_t> insert_activo(sqlite3* db, const ActivoFields& fields, std::int32_t user_id);
// The assets of account `user_id` in ascending id, each handed to `sink` as a view valid for the
// call; none for an id without an account. The first failure, a step or a row that cannot be
// read, ends the read and is the result, after the rows before it.
Status activos_by_user(sqlite3* db, std::int32_t user_id,
                       const std::function<void(const ActivoView&)>& sink);
// Rewrites the fields of asset `id` (never its id or account); an id without an asset changes
// nothing and succeeds. Fails with the engine failure.
Status update_activo(sqlite3* db, std::int32_t id, const ActivoFields& fields);
// Deletes asset `id`; an id without an asset succeeds. Fails with the engine failure: "FOREIGN KEY
// constraint failed" while a threat or an applied control refers to it (nothing is deleted).
Status delete_activo(sqlite3* db, std::int32_t id);

}  // namespace corvantis::db
