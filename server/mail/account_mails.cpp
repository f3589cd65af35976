/*
 * Builds the two account mails as values: each joins origin, path and token into a link, sets it
 * into the text and returns the Mail, leaving the sending to the caller.
 */
#include "server/mail/account_mails.h"

#include "server/mail/mail_tokens.h"

namespace server {

namespace {

// Tokens are base64url, so they stand in a query as they are.
std::string linkTo(const std::string &origin, const std::string &path, const std::string &token)
{
    // The origin must end without a slash, as each path brings its own.
    return origin + path + "?token=" + token;
}

} // namespace

Mail verificationMail(const std::string &origin, const std::string &to, const std::string &token)
{
    const std::string link = linkTo(origin, "/auth/verify-email", token);
    // The 24 hours in the text repeat kVerifyEmailLifetime, so the two must change together.
    return Mail{to, kVerifyEmailPurpose, "Verify your email address",
                "Open this link to verify your email address for Varnoset:\n" + link
                    + "\n\nThe link works once, for 24 hours. If you did not ask for it, ignore "
                      "this mail.",
                token, link};
}

Mail passwordResetMail(const std::string &origin, const std::string &to, const std::string &token)
{
    const std::string link = linkTo(origin, "/auth/reset-password", token);
    // The one hour here likewise repeats kPasswordResetLifetime.
    return Mail{to, kPasswordResetPurpose, "Reset your password",
                "Open this link to choose a new password for Varnoset:\n" + link
                    + "\n\nThe link works once, for one hour. If you did not ask for it, ignore "
                      "this mail; your password stays as it is.",
                token, link};
}

} // namespace server
