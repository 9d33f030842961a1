#include "commands/access.h"

#include "db/statement.h"

namespace corvantis::commands {

namespace {

// Who a row belongs to.
struct Owner {
  enum class Kind { no_row, catalogue, orphan, account } kind = Kind::no_row;
  std::int64_t account = 0;
};

// Reads the owner row of `sql`: column 0 is the owning account (NULL when the asset is missing),
// column 1 the asset the row hangs on (NULL only for catalogue threats).
db::Result<Owner> owner_of(sqlite3* db, const char* sql, std::int32_t id) {
  auto found = db::query_row(db, sql, {id}, [](const db::Row& row) -> db::Result<Owner> {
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
  if (found.error().kind == db::StoreError::Kind::no_row) return Owner{};
  return found.error();
}

// The rejection for the row `sql` reads the owner of, or nothing when the session may touch it.
std::optional<std::string> check_owner(sqlite3* db, const LoginSession& session, const char* sql,
                                       std::int32_t id, bool catalogue_ok) {
  if (auto denied = check_session(session)) return denied;
  auto owner = owner_of(db, sql, id);
  if (!owner) return owner.error().display();
  switch (owner->kind) {
    case Owner::Kind::no_row:
      return std::nullopt;
    case Owner::Kind::catalogue:
      if (catalogue_ok) return std::nullopt;
      return kAccessDenied;
    case Owner::Kind::orphan:
      return kAccessDenied;
    case Owner::Kind::account:
      if (owner->account == *session.account) return std::nullopt;
      return kAccessDenied;
  }
  return kAccessDenied;
}

// Column 1 is never NULL for assets and applied controls: they always carry their asset.
constexpr const char* kAssetOwner = "SELECT user_id, id FROM activos WHERE id = ?1";
constexpr const char* kThreatOwner =
    "SELECT a.user_id, t.asset_id FROM threats t LEFT JOIN activos a ON a.id = t.asset_id "
    "WHERE t.id = ?1";
constexpr const char* kAppliedControlOwner =
    "SELECT a.user_id, ca.asset_id FROM controls_applied ca LEFT JOIN activos a "
    "ON a.id = ca.asset_id WHERE ca.id = ?1";

}  // namespace

std::optional<std::string> check_session(const LoginSession& session) {
  if (!session.account) return kAccessDenied;
  return std::nullopt;
}

std::optional<std::string> check_account(const LoginSession& session, std::int32_t user_id) {
  if (!session.account || *session.account != user_id) return kAccessDenied;
  return std::nullopt;
}

std::optional<std::string> check_asset(sqlite3* db, const LoginSession& session, std::int32_t id) {
  return check_owner(db, session, kAssetOwner, id, false);
}

std::optional<std::string> check_threat(sqlite3* db, const LoginSession& session, std::int32_t id,
                                        bool catalogue_ok) {
  return check_owner(db, session, kThreatOwner, id, catalogue_ok);
}

std::optional<std::string> check_applied_control(sqlite3* db, const LoginSession& session,
                                                 std::int32_t id) {
  return check_owner(db, session, kAppliedControlOwner, id, false);
}

}  // namespace corvantis::commands
