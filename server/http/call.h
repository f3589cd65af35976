#pragma once
// What a route handler works with: the shared context, the request, the reply and the caller,
// with the kit's readers and writers at hand. Bad input and refusals are thrown as RouteError.

#include "server/context/server_context.h"
#include "server/http/json_reply.h"
#include "server/http/path_id.h"
#include "server/http/request_body.h"
#include "server/http/route_error.h"
#include "server/http/write_scope.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace server {

struct Call final {
    ServerContext &context;
    const httplib::Request &request;
    httplib::Response &response;
    // The signed-in caller; empty on routes open to anyone.
    const std::string &userId;

    // The body, which must be a JSON object.
    [[nodiscard]] RequestBody body() const { return RequestBody(request); }
    [[nodiscard]] std::string pathUuid(std::string_view notFound = "Not found",
                                       std::size_t group = 1) const
    {
        return server::pathUuid(request, notFound, group);
    }

    void reply(const Json &value, int status = 200) const;
    // A body written as JSON text already (a long list, server/store/record_rows.h).
    void replyText(std::string json, int status = 200) const;
    // A reply without a body.
    void replyEmpty(int status = 204) const;

    // fn(Database &) in one transaction: a read that sees one state, or a write that logs no
    // change for sync.
    template<typename Fn>
    auto transaction(Fn &&fn) const
    {
        Database &database = context.database;
        return database.transaction([&] { return fn(database); });
    }

    // Answers with the JSON that fn(Database &, caller's user id) reads in one transaction.
    template<typename Fn>
    void replyRead(Fn &&fn) const
    {
        reply(transaction([&](Database &database) { return fn(database, userId); }));
    }

    // fn(WriteScope &) as one write of the caller (runWrite): what it logs reaches sync.
    template<typename Fn>
    auto write(Fn &&fn) const
    {
        return runWrite(context, userId, std::forward<Fn>(fn));
    }
};

} // namespace server
