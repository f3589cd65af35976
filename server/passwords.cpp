/*
 * Makes and checks password hashes with libsodium, and can run a check whose result nobody reads,
 * against a hash of random bytes.
 */
#include "server/passwords.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace server {

std::string hashPassword(std::string_view password)
{
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    // Built from the pointer, so the string ends at the first zero byte and leaves out the array's
    // padding.
    return std::string(out.data());
}

bool verifyPassword(const std::string &hash, std::string_view password)
{
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verifyAgainstDummy(std::string_view password)
{
    // Made on the first call and then reused; should hashing throw, the next call tries again.
    static const std::string dummy = [] {
        std::array<unsigned char, 32> random{};
        randombytes_buf(random.data(), random.size());
        return hashPassword(std::string_view(reinterpret_cast<const char *>(random.data()),
                                             random.size()));
    }();
    (void)verifyPassword(dummy, password);
}

} // namespace server
