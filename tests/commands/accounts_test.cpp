// Registration and login: stored hashes, replies without the credential, legacy plain values.

#include "commands/passwords.h"
#include "fixture.h"

namespace corvantis::commands::testing {
namespace {

using nlohmann::json;

json registration(const std::string& email, const std::string& password) {
  return {{"email", email},
          {"password", password},
          {"nombreEmpresa", "Empresa \"Uno\""},
          {"nit", "900"}};
}
json login(const std::string& email, const std::string& password) {
  return {{"email", email}, {"password", password}};
}

TEST_F(CommandTest, RegisterStoresArgon2idAndLoginRepliesWithoutCredential) {
  EXPECT_EQ(ok("registrar_usuario", registration("ana@x.co", "clave 1")), "null");
  EXPECT_FALSE(session().account);  // registering does not log in
  auto stored = db::user_by_email(db(), "ana@x.co");
  ASSERT_TRUE(stored.ok() && stored.value());
  EXPECT_TRUE(stored.value()->password.starts_with("$argon2id$")) << stored.value()->password;
  EXPECT_EQ(stored.value()->password.find("clave 1"), std::string::npos);

  EXPECT_EQ(ok("login_usuario", login("ana@x.co", "clave 1")),
            R"({"id":1,"email":"ana@x.co","nombre_empresa":"Empresa \"Uno\"","nit":"900"})");
  EXPECT_EQ(session().account, 1);

  // A failed login ends the session; the same null for a wrong password and an unknown e-mail.
  for (const auto& [email, password] :
       {std::pair{"ana@x.co", "clave 1 "}, {"ANA@x.co", "clave 1"}}) {
    EXPECT_EQ(ok("login_usuario", login(email, password)), "null") << email << password;
    EXPECT_FALSE(session().account);
  }
  EXPECT_EQ(err("registrar_usuario", registration("ana@x.co", "otra")),
            "UNIQUE constraint failed: users.email");
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1);
}

TEST_F(CommandTest, EmptyPasswordIsHashedToo) {
  ok("registrar_usuario", registration("", ""));
  EXPECT_EQ(ok("login_usuario", login("", "")),
            R"({"id":1,"email":"","nombre_empresa":"Empresa \"Uno\"","nit":"900"})");
}

TEST_F(CommandTest, LegacyPlainPasswordOnlyExactly) {
  ASSERT_TRUE(db::insert_user(db(), "viejo@x.co", "secreto", "Vieja", "1").ok());
  for (const char* wrong : {"secreto ", "Secreto"})
    EXPECT_EQ(ok("login_usuario", login("viejo@x.co", wrong)), "null") << wrong;
  EXPECT_EQ(ok("login_usuario", login("viejo@x.co", "secreto")),
            R"({"id":1,"email":"viejo@x.co","nombre_empresa":"Vieja","nit":"1"})");
  // Once known, the plain value is replaced by its hash; it still logs in, exactly.
  auto stored = db::user_by_email(db(), "viejo@x.co");
  ASSERT_TRUE(stored.ok() && stored.value());
  EXPECT_TRUE(stored.value()->password.starts_with("$argon2id$"));
  EXPECT_EQ(ok("login_usuario", login("viejo@x.co", "secreto ")), "null");
}

TEST_F(CommandTest, UnreadableAccountRowIsAnError) {
  ASSERT_TRUE(db::execute_statement(db(),
                                    "INSERT INTO users (id, email, password, nombre_empresa, nit) "
                                    "VALUES (2147483648, 'big@x.co', 'p', 'e', 'n')")
                  .ok());
  EXPECT_EQ(err("login_usuario", login("big@x.co", "p")),
            "Integer 2147483648 out of range at index 0");
}

TEST(Passwords, PlainValuesCompareByLengthThenBytes) {
  EXPECT_FALSE(is_password_hash("secreto"));
  EXPECT_TRUE(is_password_hash("$argon2id$v=19$m=65536,t=2,p=1$x$y"));
  EXPECT_FALSE(is_password_hash("$argon2i$v=19$m=65536,t=2,p=1$x$y"));
}

}  // namespace
}  // namespace corvantis::commands::testing
