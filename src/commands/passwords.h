#pragma once
// Account credentials: argon2id hashes through libsodium; values stored as typed by earlier
// versions are still accepted, exactly.

#include <optional>
#include <string>
#include <string_view>

namespace corvantis::commands {

// The stored form of a new password ("$argon2id$..."), or nothing when hashing fails (memory).
std::optional<std::string> hash_password(std::string_view password);

// True when the stored value is in the hash form.
bool is_password_hash(std::string_view stored);

// Checks `password` against a stored value. Costs one hash verification whatever the outcome: a
// hash whose text is malformed or asks for more memory, iterations or lanes than the program
// hashes with is never run and matches nothing.
bool verify_password(std::string_view stored, std::string_view password);

// Makes the dummy hash once; every login calls it first, so the first login of a run costs the
// same whichever way it ends.
void prepare_login_checks();

// Spends what a verification costs, for a login whose e-mail has no account.
void verify_against_dummy(std::string_view password);

}  // namespace corvantis::commands
