#include "commands/passwords.h"

#include <sodium.h>

namespace corvantis::commands {

namespace {

constexpr std::string_view kHashPrefix = "$argon2id$";

// Safe to repeat from any thread. It fails only when no entropy source exists; hashing then fails
// and says so.
void ensure_sodium() { [[maybe_unused]] const int status = sodium_init(); }

// A hash of random bytes nobody knows, made once, so unknown e-mails pay a real verification.
const std::string& dummy_hash() {
  static const std::string hash = [] {
    ensure_sodium();
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, reinterpret_cast<const char*>(secret), sizeof secret,
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
      return std::string();
    return std::string(out);
  }();
  return hash;
}

bool verify_hash(const std::string& stored, std::string_view password) {
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

}  // namespace

std::optional<std::string> hash_password(std::string_view password) {
  ensure_sodium();
  char out[crypto_pwhash_STRBYTES] = {};
  if (crypto_pwhash_str_alg(out, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return std::string(out);
}

bool is_password_hash(std::string_view stored) { return stored.starts_with(kHashPrefix); }

bool verify_password(std::string_view stored, std::string_view password) {
  ensure_sodium();
  if (is_password_hash(stored)) return verify_hash(std::string(stored), password);
  // Stored as typed: same length, then the same bytes (compared in constant time).
  verify_against_dummy(password);
  if (stored.size() != password.size()) return false;
  return stored.empty() || sodium_memcmp(stored.data(), password.data(), stored.size()) == 0;
}

void prepare_login_checks() { (void)dummy_hash(); }

void verify_against_dummy(std::string_view password) {
  const std::string& hash = dummy_hash();
  if (!hash.empty()) (void)verify_hash(hash, password);
}

}  // namespace corvantis::commands
