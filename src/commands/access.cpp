/*
 * Ownership checks for commands: each public check first requires a logged-in account, then, for a
 * row id, asks the store who owns the row and compares that owner with the session. A store
 * failure while reading the owner becomes the rejection text itself.
 */
#include "commands/access.h"

#include "db/owners.h"

namespace corvantis::commands {

namespace {

// The rejection for a row of that owner, or nothing when the logged-in session may touch it.
std::optional<std::string> check_owner(const LoginSession& session,
                                       const db::Result<db::Owner>& owner, bool catalogue_ok) {
  if (!owner) return owner.error().display();
  switch (owner->kind) {
    // An id with no row passes; the command's own statement then finds nothing.
    case db::Owner::Kind::no_row:
      return std::nullopt;
    case db::Owner::Kind::catalogue:
      if (catalogue_ok) return std::nullopt;
      return kAccessDenied;
    case db::Owner::Kind::orphan:
      return kAccessDenied;
    case db::Owner::Kind::account:
      // The dereference relies on every caller in this file running check_session first.
      if (owner->account == *session.account) return std::nullopt;
      return kAccessDenied;
  }
  // Reached only for a kind value outside the listed enumerators.
  return kAccessDenied;
}

}  // namespace

std::optional<std::string> check_session(const LoginSession& session) {
  if (!session.account) return kAccessDenied;
  return std::nullopt;
}

std::optional<std::string> check_account(const LoginSession& session, std::int32_t user_id) {
  // Needs no store read: the id the page sends must equal the logged-in account's.
  if (!session.account || *session.account != user_id) return kAccessDenied;
  return std::nullopt;
}

std::optional<std::string> check_asset(sqlite3* db, const LoginSession& session, std::int32_t id) {
  if (auto denied = check_session(session)) return denied;
  return check_owner(session, db::asset_owner(db, id), false);
}

std::optional<std::string> check_threat(sqlite3* db, const LoginSession& session, std::int32_t id,
                                        bool catalogue_ok) {
  if (auto denied = check_session(session)) return denied;
  return check_owner(session, db::threat_owner(db, id), catalogue_ok);
}

std::optional<std::string> check_applied_control(sqlite3* db, const LoginSession& session,
                                                 std::int32_t id) {
  if (auto denied = check_session(session)) return denied;
  return check_owner(session, db::applied_control_owner(db, id), false);
}

}  // namespace corvantis::commands
