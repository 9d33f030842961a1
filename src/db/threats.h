#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "db/store_error.h"

namespace corvantis::db {

Result<std::int64_t> insert_threat(sqlite3* db, std::string_view name,
                                   const std::optional<std::string>& description,
                                   std::string_view type, std::string_view severity,
                                   std::string_view frecuencia, std::int32_t asset_id);
Result<std::vector<Threat>> threats_by_asset(sqlite3* db, std::int32_t asset_id);
// The same rows handed to `sink` one by one; a failure ends the read after the rows before it.
Status each_threat_by_asset(sqlite3* db, std::int32_t asset_id,
                            const std::function<void(const ThreatView&)>& sink);

}  // namespace corvantis::db
