#include "db/users.h"

#include "db/statement.h"

namespace corvantis::db {

namespace {
Result<User> read_user(const Row& row) {
  User user;
  auto id = row_get_i32(row, 0);
  if (!id) return id.error();
  user.id = id.value();
  std::string* texts[] = {&user.email, &user.password, &user.nombre_empresa, &user.nit};
  for (int i = 0; i < 4; ++i) {
    auto text = row_get_string(row, i + 1);
    if (!text) return text.error();
    *texts[i] = std::move(text).value();
  }
  return user;
}
}  // namespace

Result<int> insert_user(sqlite3* db, std::string_view email, std::string_view password,
                        std::string_view nombre_empresa, std::string_view nit) {
  return execute_statement(
      db, "INSERT INTO users (email, password, nombre_empresa, nit) VALUES (?1, ?2, ?3, ?4)",
      {email, password, nombre_empresa, nit});
}

Result<std::optional<User>> user_by_email(sqlite3* db, std::string_view email) {
  auto found =
      query_row(db, "SELECT id, email, password, nombre_empresa, nit FROM users WHERE email = ?1",
                {email}, read_user);
  if (found) return std::optional<User>(std::move(found).value());
  if (found.error().kind == StoreError::Kind::no_row) return std::optional<User>();
  return found.error();
}

}  // namespace corvantis::db
