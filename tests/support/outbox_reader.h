#pragma once
// Reading the mails a TestServer put in its outbox, through its GET /_test/outbox (the server
// must run with VARNOSET_SERVER_TEST_ROUTES=1).

#include "tests/support/server_fixture.h"
#include "toolkit/json/json.h"

#include <QString>

namespace testing_support {

// The mails sent to `to` (every mail when empty), oldest first: objects with "sent_at", "to",
// "kind", "subject", "text", "secret" and, when the mail has one, "link". Fails the test and
// answers an empty array when the server could not be read.
[[nodiscard]] toolkit::json::Json outboxMails(const TestServer &server, const QString &to = {});

// The "secret" (token or code) of the newest mail of `kind` sent to `to`; empty when there is
// none.
[[nodiscard]] QString latestOutboxSecret(const TestServer &server, const QString &to,
                                         const QString &kind);

} // namespace testing_support
