#pragma once
// Threats recorded on assets, the catalogue lookup and the links copied from it.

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

// Records a threat on asset `asset_id` (an absent description is stored as NULL). Yields the new
// row id, or the engine failure: "FOREIGN KEY constraint failed" when no asset has that id.
Result<std::int64_t> insert_threat(sqlite3* db, std::string_view name,
                                   const std::optional<std::string>& description,
                                   std::string_view type, std::string_view severity,
                                   std::string_view frecuencia, std::int32_t asset_id);
// The threats of asset `asset_id` in ascending id, each handed to `sink` as a view valid for the
// call; none for an id without an asset. The first failure, a step or a row that cannot be read,
// ends the read and is the result, after the rows before it.
Status threats_by_asset(sqlite3* db, std::int32_t asset_id,
                        const std::function<void(const ThreatView&)>& sink);

// The catalogue threat (no asset) named exactly `name`. Yields its id, or no value when there is
// none or the lookup fails after its statement was prepared (binding, stepping, an id that is not
// a 32-bit integer); fails only when the statement cannot be prepared.
Result<std::optional<std::int32_t>> catalogue_threat_id_by_name(sqlite3* db, std::string_view name);
// The control ids linked to `threat_id`, in the order SQLite yields them, read to the end before
// it returns: an unreadable row is skipped and a failing step ends the list with the ids before
// it. Fails only when the statement cannot be prepared or bound.
Result<std::vector<std::int32_t>> linked_control_ids(sqlite3* db, std::int32_t threat_id);
// Links the control to the threat; a link that exists already is kept and succeeds. Fails with
// the engine failure ("FOREIGN KEY constraint failed" for an id without its row).
Status link_threat_control_if_missing(sqlite3* db, std::int32_t threat_id, std::int32_t control_id);

// Rewrites every column of threat `id` but its id; an id without a threat changes nothing and
// succeeds. Fails with the engine failure: "FOREIGN KEY constraint failed" when no asset has
// `asset_id`.
Status update_threat(sqlite3* db, std::int32_t id, std::string_view name,
                     const std::optional<std::string>& description, std::string_view type,
                     std::string_view severity, std::string_view frecuencia, std::int32_t asset_id);
// Deletes threat `id`; an id without a threat succeeds. Fails with the engine failure: "FOREIGN
// KEY constraint failed" while a link or an applied control refers to it (nothing is deleted).
Status delete_threat(sqlite3* db, std::int32_t id);

}  // namespace corvantis::db
