#include "commands/passwords.h"

#include <sodium.h>

#include <cctype>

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

// The program hashes with these; a stored hash that asks for more is never run.
constexpr unsigned long long kOwnMemoryKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr unsigned long long kOwnIterations = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr unsigned long long kOwnLanes = 1;

// Takes `name` and its decimal value (at most `limit`) off the front of `text`.
bool take_parameter(std::string_view& text, std::string_view name, unsigned long long limit) {
  if (!text.starts_with(name)) return false;
  text.remove_prefix(name.size());
  unsigned long long value = 0;
  std::size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    if (value > limit) return false;
  }
  text.remove_prefix(digits);
  return digits > 0;
}

bool take_base64(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '+' || text[n] == '/'))
    ++n;
  text.remove_prefix(n);
  return n > 0;
}

// True when a stored "$argon2id$v=19$m=M,t=T,p=P$salt$tag" is well formed, no longer than the
// program's own, and asks for no more memory, iterations or lanes than the program uses: the
// stored text decides the cost of a login, so an inflated one must not reach the hash.
bool within_own_parameters(std::string_view stored) {
  if (stored.size() >= crypto_pwhash_STRBYTES || !stored.starts_with(kHashPrefix)) return false;
  std::string_view rest = stored.substr(kHashPrefix.size());
  if (!rest.starts_with("v=19$")) return false;
  rest.remove_prefix(5);
  if (!take_parameter(rest, "m=", kOwnMemoryKiB) || !take_parameter(rest, ",t=", kOwnIterations) ||
      !take_parameter(rest, ",p=", kOwnLanes) || !rest.starts_with('$'))
    return false;
  rest.remove_prefix(1);
  if (!take_base64(rest) || !rest.starts_with('$')) return false;
  rest.remove_prefix(1);
  return take_base64(rest) && rest.empty();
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
  if (is_password_hash(stored)) {
    // Refused as a wrong password is, at the cost of one.
    if (!within_own_parameters(stored)) {
      verify_against_dummy(password);
      return false;
    }
    return verify_hash(std::string(stored), password);
  }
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
