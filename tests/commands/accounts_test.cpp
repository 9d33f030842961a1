// Registration and login: stored hashes, replies without the credential, legacy plain values.

#include <sodium.h>

#include <cstring>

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
       {std::pair{"ana@x.co", "clave 1 "}, {"ANA@x.co", "clave 1"}, {"ana@x.co ", "clave 1"}}) {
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

// A real hash of `password` with the given cost, as another program might have stored it.
std::string hash_with(const char* password, unsigned long long iterations, std::size_t memory) {
  EXPECT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES] = {};
  EXPECT_EQ(crypto_pwhash_str_alg(out, password, std::strlen(password), iterations, memory,
                                  crypto_pwhash_ALG_ARGON2ID13),
            0);
  return out;
}

// The stored text sets what a login costs; one that asks for more than the program's own
// parameters (t=2, m=64 MiB, p=1) or cannot be read is refused before it reaches the hash, as a
// wrong password is, and stays as it was. The ones of many GiB or 2^32-1 passes would run for
// minutes or exhaust memory if they were tried.
TEST_F(CommandTest, StoredHashAskingForMoreThanTheProgramsOwnFailsAsAWrongPassword) {
  const std::string salt_and_tag = "$c2FsdHNhbHRzYWx0c2FsdA$dGFndGFndGFndGFndGFndGFndGFndGFndGE";
  const struct {
    const char* what;
    std::string stored;
  } cases[] = {
      {"more iterations, right password", hash_with("secreto", 3, 64u << 20)},
      {"more memory, right password", hash_with("secreto", 2, 128u << 20)},
      {"1 GiB", "$argon2id$v=19$m=1048576,t=2,p=1" + salt_and_tag},
      {"4 GiB", "$argon2id$v=19$m=4194304,t=2,p=1" + salt_and_tag},
      {"2^32-1 passes", "$argon2id$v=19$m=65536,t=4294967295,p=1" + salt_and_tag},
      {"two lanes", "$argon2id$v=19$m=65536,t=2,p=2" + salt_and_tag},
      {"digits past 64 bits", "$argon2id$v=19$m=18446744073709617152,t=2,p=1" + salt_and_tag},
      {"no memory figure", "$argon2id$v=19$m=,t=2,p=1" + salt_and_tag},
      {"letters for digits", "$argon2id$v=19$m=6553a,t=2,p=1" + salt_and_tag},
      {"lanes missing", "$argon2id$v=19$m=65536,t=2" + salt_and_tag},
      {"parameters out of order", "$argon2id$v=19$t=2,m=65536,p=1" + salt_and_tag},
      {"no tag", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA"},
      {"other version", "$argon2id$v=16$m=65536,t=2,p=1" + salt_and_tag},
      {"longer than a hash",
       "$argon2id$v=19$m=65536,t=2,p=1" + salt_and_tag + std::string(200, 'A')},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(db::execute_statement(db(), "DELETE FROM users").ok());
    ASSERT_TRUE(db::insert_user(db(), "ana@x.co", c.stored, "E", "1").ok());
    EXPECT_EQ(ok("login_usuario", login("ana@x.co", "secreto")), "null") << c.what;
    EXPECT_FALSE(session().account) << c.what;
    auto kept = db::user_by_email(db(), "ana@x.co");
    ASSERT_TRUE(kept.ok() && kept.value());
    EXPECT_EQ(kept.value()->password, c.stored) << c.what << ": the stored hash was replaced";
  }
  // Within the program's own parameters a stored hash logs in as before.
  ASSERT_TRUE(db::execute_statement(db(), "DELETE FROM users").ok());
  ASSERT_TRUE(db::insert_user(db(), "ana@x.co", hash_with("secreto", 1, 32u << 20), "E", "1").ok());
  EXPECT_EQ(ok("login_usuario", login("ana@x.co", "secreto")),
            R"({"id":1,"email":"ana@x.co","nombre_empresa":"E","nit":"1"})");
}

TEST(Passwords, PlainValuesCompareByLengthThenBytes) {
  EXPECT_FALSE(is_password_hash("secreto"));
  EXPECT_TRUE(is_password_hash("$argon2id$v=19$m=65536,t=2,p=1$x$y"));
  EXPECT_FALSE(is_password_hash("$argon2i$v=19$m=65536,t=2,p=1$x$y"));
}

}  // namespace
}  // namespace corvantis::commands::testing
