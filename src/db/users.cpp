/*
 * Accounts in the users table. read_user turns a row into a User, taking the columns in the order
 * the SELECT names them. insert_user passes on the result of execute_statement unchanged.
 * user_by_email maps the no_row error to an absent account.
 */
#include "db/users.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
Result<User> read_user(const Row& row) {
  User u;
  // The field order must match the SELECT's column order: id, email, password, nombre_empresa,
  // nit.
  auto read = read_columns(row, u.id, u.email, u.password, u.nombre_empresa, u.nit);
  if (!read) return read.error();
  return u;
}
}  // namespace

Result<int> insert_user(sqlite3* db, std::string_view email, std::string_view password,
                        std::string_view nombre_empresa, std::string_view nit) {
  // The Result<int> of execute_statement is returned as it is, with no mapping of failures.
  return execute_statement(
      db, "INSERT INTO users (email, password, nombre_empresa, nit) VALUES (?1, ?2, ?3, ?4)",
      {email, password, nombre_empresa, nit});
}

Result<std::optional<User>> user_by_email(sqlite3* db, std::string_view email) {
  auto found =
      query_row(db, "SELECT id, email, password, nombre_empresa, nit FROM users WHERE email = ?1",
                {email}, read_user);
  if (found) return std::optional<User>(std::move(found).value());
  // Only the no_row kind means there is no account. Every other failure is passed on.
  if (found.error().kind == StoreError::Kind::no_row) return std::optional<User>();
  return found.error();
}

Status update_user_password(sqlite3* db, std::int32_t id, std::string_view password) {
  auto updated =
      execute_statement(db, "UPDATE users SET password = ?1 WHERE id = ?2", {password, id});
  if (!updated) return updated.error();
  return Done{};
}

}  // namespace corvantis::db
