#pragma once
// Password hashing with libsodium's Argon2id string format (salt and limits inside the text).

#include <string>
#include <string_view>

namespace server {

inline constexpr std::size_t minimumPasswordLength = 8;
inline constexpr std::size_t maximumPasswordLength = 1024;

// How much work a new hash costs. Verifying reads the cost from the hash itself, so hashes
// of either cost keep working.
enum class HashCost {
    interactive, // the standard cost for logins
    minimum,     // tests only: thousands of sign-ups must not take minutes
};

// Throws std::runtime_error when hashing fails (out of memory).
[[nodiscard]] std::string hashPassword(std::string_view password,
                                       HashCost cost = HashCost::interactive);
[[nodiscard]] bool verifyPassword(const std::string &hash, std::string_view password);

// Checks password against a fixed hash of a random password, so an unknown account takes as
// long to reject as a wrong password.
void verifyAgainstDummy(std::string_view password, HashCost cost = HashCost::interactive);

} // namespace server
