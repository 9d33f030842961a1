#include "db/owners.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {

// Column 1 is never NULL for assets and applied controls: they always carry their asset.
constexpr const char* kAssetOwner = "SELECT user_id, id FROM activos WHERE id = ?1";
constexpr const char* kThreatOwner =
    "SELECT a.user_id, t.asset_id FROM threats t LEFT JOIN activos a ON a.id = t.asset_id "
    "WHERE t.id = ?1";
constexpr const char* kAppliedControlOwner =
    "SELECT a.user_id, ca.asset_id FROM controls_applied ca LEFT JOIN activos a "
    "ON a.id = ca.asset_id WHERE ca.id = ?1";

// Reads the owner row of `sql`: column 0 is the owning account (NULL when the asset is missing),
// column 1 the asset the row hangs on (NULL only for catalogue threats).
Result<Owner> owner_of(sqlite3* db, const char* sql, std::int32_t id) {
  auto found = query_row(db, sql, {id}, [](const Row& row) -> Result<Owner> {
    Owner owner;
    if (sqlite3_column_type(row.statement, 1) == SQLITE_NULL) {
      owner.kind = Owner::Kind::catalogue;
      return owner;
    }
    if (sqlite3_column_type(row.statement, 0) != SQLITE_INTEGER) {
      owner.kind = Owner::Kind::orphan;
      return owner;
    }
    owner.kind = Owner::Kind::account;
    owner.account = sqlite3_column_int64(row.statement, 0);
    return owner;
  });
  if (found) return found;
  if (found.error().kind == StoreError::Kind::no_row) return Owner{};
  return found.error();
}

}  // namespace

Result<Owner> asset_owner(sqlite3* db, std::int32_t id) { return owner_of(db, kAssetOwner, id); }

Result<Owner> threat_owner(sqlite3* db, std::int32_t id) { return owner_of(db, kThreatOwner, id); }

Result<Owner> applied_control_owner(sqlite3* db, std::int32_t id) {
  return owner_of(db, kAppliedControlOwner, id);
}

}  // namespace corvantis::db
