#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "db/store_error.h"

namespace corvantis::db {

struct ActivoFields {
  std::string_view name, type, category, owner, criticality, status, last_update;
};

Result<std::int64_t> insert_activo(sqlite3* db, const ActivoFields& fields, std::int32_t user_id);
Result<std::vector<Activo>> activos_by_user(sqlite3* db, std::int32_t user_id);
// The same rows handed to `sink` one by one; a failure ends the read after the rows before it.
Status each_activo_by_user(sqlite3* db, std::int32_t user_id,
                           const std::function<void(const ActivoView&)>& sink);
Status update_activo(sqlite3* db, std::int32_t id, const ActivoFields& fields);
Status delete_activo(sqlite3* db, std::int32_t id);

}  // namespace corvantis::db
