/*
 * Hashes passwords into self-describing text and checks them against it. verifyAgainstDummy runs
 * the same verification on a throwaway hash and drops the result, so that it only takes time.
 */
#include "server/credentials/passwords.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace server {

std::string hashPassword(std::string_view password, HashCost cost)
{
    const bool minimum = cost == HashCost::minimum;
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(),
                          minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // The text is zero-terminated inside the fixed buffer, so the string ends there and leaves out
    // the padding.
    return std::string(out.data());
}

bool verifyPassword(const std::string &hash, std::string_view password)
{
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verifyAgainstDummy(std::string_view password, HashCost cost)
{
    // Of the same cost as the real hashes, or the time would tell the two apart.
    const auto dummyOf = [](HashCost c) {
        // Raw bytes may include zeros, so they are passed with their length.
        std::array<unsigned char, 32> random{};
        randombytes_buf(random.data(), random.size());
        return hashPassword(
            std::string_view(reinterpret_cast<const char *>(random.data()), random.size()), c);
    };
    // One static per cost, since a single one would stay at whichever cost came first. Each is
    // hashed once per process, at its first use.
    if (cost == HashCost::minimum) {
        static const std::string minimum = dummyOf(HashCost::minimum);
        (void)verifyPassword(minimum, password);
    } else {
        static const std::string interactive = dummyOf(HashCost::interactive);
        (void)verifyPassword(interactive, password);
    }
}

} // namespace server
