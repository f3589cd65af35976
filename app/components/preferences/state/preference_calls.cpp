#include "app/components/preferences/state/preference_calls.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_client.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <stdexcept>

namespace preferences {

using toolkit::json::Json;

QCoro::Task<std::optional<Json>> fetchPreferenceMap(std::shared_ptr<api::HttpClient> client, QString path,
                                                    QString failureLine)
{
    try {
        if (!client)
            throw std::runtime_error("no HTTP client");
        auto fetching = api::guardApi(client->get(path));
        const api::ApiResponse reply = co_await std::move(fetching);
        if (!reply.body().is_object())
            throw std::runtime_error("the preference map is not an object");
        Json map = reply.body();
        co_return map;
    } catch (...) {
        appLog(failureLine + toolkit::async::describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<SendOutcome> sendPreferences(std::shared_ptr<api::HttpClient> client, QString path, Json entries,
                                         QString failureLine)
{
    try {
        if (!client)
            throw std::runtime_error("no HTTP client");
        auto sending = api::guardApi(client->put(path, std::move(entries)));
        co_await std::move(sending);
        co_return SendOutcome::accepted;
    } catch (...) {
        if (api::isOfflineQueuedError(std::current_exception()))
            co_return SendOutcome::queued;
        if (!failureLine.isEmpty())
            appLog(failureLine + toolkit::async::describeException(std::current_exception()));
    }
    co_return SendOutcome::refused;
}

} // namespace preferences
