/*
 * Asks the running server for its outbox with a blocking HTTP request and parses the answer. A
 * failed request or an answer that is no list is recorded as a test failure and becomes an empty
 * array, so callers can go on iterating.
 */
#include "tests/support/outbox_reader.h"

#include <httplib.h>

namespace testing_support {

using toolkit::json::Json;

Json outboxMails(const TestServer &server, const QString &to)
{
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const httplib::Params query = {{"to", to.toStdString()}};
    const httplib::Result result = client.Get("/_test/outbox", query, httplib::Headers());
    if (!result || result->status != 200) {
        ADD_FAILURE() << "GET /_test/outbox failed: "
                      << (result ? std::to_string(result->status) + " " + result->body
                                 : httplib::to_string(result.error()));
        return Json::array();
    }
    std::optional<Json> mails = toolkit::json::tryParse(std::string_view(result->body));
    if (!mails || !mails->is_array()) {
        ADD_FAILURE() << "GET /_test/outbox answered no list: " << result->body;
        return Json::array();
    }
    return std::move(*mails);
}

QString latestOutboxSecret(const TestServer &server, const QString &to, const QString &kind)
{
    const Json mails = outboxMails(server, to);
    // The list runs oldest first, so walking it backwards makes the first match the newest. An
    // empty result can also mean that the fetch failed, which has then been reported already.
    for (auto mail = mails.rbegin(); mail != mails.rend(); ++mail)
        if (mail->value("kind", std::string()) == kind.toStdString())
            return QString::fromStdString(mail->value("secret", std::string()));
    return {};
}

} // namespace testing_support
