#pragma once
// Who a row belongs to, for the command layer's access checks.

#include <sqlite3.h>

#include <cstdint>

#include "db/store_error.h"

namespace corvantis::db {

struct Owner {
  enum class Kind {
    no_row,     // the id names no row
    catalogue,  // a catalogue threat: it hangs on no asset
    orphan,     // the row hangs on an asset that no longer exists
    account,    // `account` owns the asset the row hangs on
  } kind = Kind::no_row;
  std::int64_t account = 0;
};

// The owner of asset `id`; no_row when there is none, else account. Fails only with the read's
// engine or statement text failure.
Result<Owner> asset_owner(sqlite3* db, std::int32_t id);
// The owner of threat `id` through its asset: no_row, catalogue, orphan or account; failures as
// asset_owner.
Result<Owner> threat_owner(sqlite3* db, std::int32_t id);
// The owner of applied control `id` through its own asset (not its threat's): no_row, orphan or
// account; failures as asset_owner.
Result<Owner> applied_control_owner(sqlite3* db, std::int32_t id);

}  // namespace corvantis::db
