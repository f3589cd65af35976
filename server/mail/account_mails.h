#pragma once
// The mails the account routes send, each with its one-use link to this server.

#include "server/mail/outbox.h"

#include <string>

namespace server {

// `origin` is this server's "http://H:N", where the links lead.
[[nodiscard]] Mail verificationMail(const std::string &origin, const std::string &to,
                                    const std::string &token);
[[nodiscard]] Mail passwordResetMail(const std::string &origin, const std::string &to,
                                     const std::string &token);

} // namespace server
