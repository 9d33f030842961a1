#include "commands/access.h"
#include "commands/bodies.h"
#include "commands/passwords.h"
#include "commands/replies.h"
#include "db/users.h"

namespace corvantis::commands {

CommandReply registrar_usuario(Context& c, const std::string& email, const std::string& password,
                               const std::string& nombre_empresa, const std::string& nit) {
  // The slow hash runs before the lock, so it holds up no other command.
  auto stored = hash_password(password);
  if (!stored) return CommandReply::reject("No se pudo proteger la contraseña");
  DbLock lock(c.state);
  return null_or_failure(db::insert_user(lock.db(), email, *stored, nombre_empresa, nit));
}

CommandReply login_usuario(Context& c, const std::string& email, const std::string& password) {
  prepare_login_checks();
  std::optional<db::User> user;
  std::uint64_t attempt = 0;
  {
    DbLock lock(c.state);
    c.session.account.reset();
    attempt = ++c.session.generation;
    auto found = db::user_by_email(lock.db(), email);
    if (!found) return store_failure(found.error());
    user = std::move(found).value();
  }
  // The verification runs outside the lock; an unknown e-mail costs the same as a wrong password.
  if (!user) {
    verify_against_dummy(password);
    return CommandReply::resolve(null_reply());
  }
  if (!verify_password(user->password, password)) return CommandReply::resolve(null_reply());

  // A password still stored as typed is replaced by its hash now that it is known.
  std::optional<std::string> upgraded;
  if (!is_password_hash(user->password)) upgraded = hash_password(password);
  {
    DbLock lock(c.state);
    // A later login attempt started meanwhile: it decides the session, this one no longer counts.
    if (c.session.generation != attempt) return CommandReply::resolve(null_reply());
    c.session.account = user->id;
    if (upgraded) (void)db::update_user_password(lock.db(), user->id, *upgraded);
  }
  return CommandReply::resolve(reply_json(*user));
}

}  // namespace corvantis::commands
