#pragma once
// The mails the account routes send, each with its one-use link to this server.

#include "server/mail/outbox.h"

#include <string>

namespace server {

struct ServerContext;

[[nodiscard]] Mail verificationMail(const ServerContext &context, const std::string &to,
                                    const std::string &token);
[[nodiscard]] Mail passwordResetMail(const ServerContext &context, const std::string &to,
                                     const std::string &token);

} // namespace server
