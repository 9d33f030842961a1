#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "db/store_error.h"

namespace corvantis::db {

Result<std::vector<Control>> controls_by_threat_type(sqlite3* db, std::string_view threat_type);
Result<std::vector<Control>> controls_by_threat(sqlite3* db, std::int32_t threat_id);
Result<std::vector<ControlApplied>> controls_applied_by_threat(sqlite3* db, std::int32_t threat_id);

// The same rows handed to `sink` one by one; a failure ends the read after the rows before it.
Status each_control_by_threat_type(sqlite3* db, std::string_view threat_type,
                                   const std::function<void(const ControlView&)>& sink);
Status each_control_by_threat(sqlite3* db, std::int32_t threat_id,
                              const std::function<void(const ControlView&)>& sink);
Status each_control_applied_by_threat(sqlite3* db, std::int32_t threat_id,
                                      const std::function<void(const ControlAppliedView&)>& sink);

}  // namespace corvantis::db
