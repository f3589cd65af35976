/*
 * Brings an address into one spelling and judges whether it is usable. isValidEmail trims nothing,
 * so it expects the result of normalizeEmail: a blank left at either end fails it.
 */
#include "server/credentials/email_address.h"

#include <algorithm>
#include <cctype>

namespace server {

std::string normalizeEmail(std::string_view email)
{
    // The cast matters: a plain char can be negative, which std::isspace does not accept.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!email.empty() && blank(email.front()))
        email.remove_prefix(1);
    while (!email.empty() && blank(email.back()))
        email.remove_suffix(1);
    std::string out(email);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    return out;
}

bool isValidEmail(std::string_view email)
{
    if (email.empty() || email.size() > 254)
        return false;
    if (std::any_of(email.begin(), email.end(), [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c));
        }))
        return false;
    const std::size_t at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view domain = email.substr(at + 1);
    const std::size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && domain.back() != '.'
           && domain.find("..") == std::string_view::npos;
}

} // namespace server
