#pragma once
// An HTTP client for one TestServer, and reading its JSON replies.

#include "tests/support/server_fixture.h"
#include "toolkit/json/json.h"

#include <httplib.h>

#include <memory>

namespace server_tests {

using toolkit::json::Json;

inline std::unique_ptr<httplib::Client> clientFor(const testing_support::TestServer &server)
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
}

// The reply's body as JSON, or a string value naming what was wrong, so a mismatch shows it.
inline Json jsonBody(const httplib::Result &result)
{
    if (!result)
        return "no reply: " + httplib::to_string(result.error());
    if (result->get_header_value("Content-Type") != "application/json")
        return "Content-Type \"" + result->get_header_value("Content-Type") + "\": " + result->body;
    return toolkit::json::tryParse(std::string_view(result->body)).value_or(Json("not JSON: " + result->body));
}

} // namespace server_tests
