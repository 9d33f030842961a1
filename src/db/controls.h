#pragma once
// Catalogue and custom controls, the controls applied to threats, and their links.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "db/records.h"
#include "db/store_error.h"

namespace corvantis::db {

// The list reads hand each row to `sink` as a view valid for the call, in the order SQLite yields
// them; a value that matches nothing yields no row. The first failure, a step or a row that
// cannot be read, ends the read and is the result, after the rows before it.
// Controls whose threat_type is exactly `threat_type` (case and accents count), by ascending id.
Status controls_by_threat_type(sqlite3* db, std::string_view threat_type,
                               const std::function<void(const ControlView&)>& sink);
// Controls linked to `threat_id` through threat_controls, by ascending control id.
Status controls_by_threat(sqlite3* db, std::int32_t threat_id,
                          const std::function<void(const ControlView&)>& sink);
// Controls applied to `threat_id`, with their control's name, by ascending applied-control id.
Status controls_applied_by_threat(sqlite3* db, std::int32_t threat_id,
                                  const std::function<void(const ControlAppliedView&)>& sink);

// Applies a control, status 'Pendiente', with the asset id as given (not compared with the
// threat's). Yields the new row id, or the engine failure: "FOREIGN KEY constraint failed" when
// the control, the threat or the asset does not exist (nothing is stored).
Result<std::int64_t> insert_control_applied(sqlite3* db, std::int32_t control_id,
                                            std::int32_t threat_id, std::int32_t asset_id);
// Sets the status text of applied control `id` as given; an id without a row changes nothing and
// succeeds. Fails with the engine failure.
Status update_control_applied_status(sqlite3* db, std::int32_t id, std::string_view status);
// Deletes applied control `id`; an id without a row succeeds. Fails with the engine failure.
Status delete_control_applied(sqlite3* db, std::int32_t id);

// Adds a control to the catalogue. Yields the new row id, or the engine failure.
Result<std::int64_t> insert_control(sqlite3* db, std::string_view name,
                                    std::string_view description, std::string_view type,
                                    std::string_view threat_type);
// Links the control to the threat. Fails with the engine failure: "UNIQUE constraint failed" for
// a link that exists, "FOREIGN KEY constraint failed" for an id without its row.
Status link_threat_control(sqlite3* db, std::int32_t threat_id, std::int32_t control_id);

}  // namespace corvantis::db
