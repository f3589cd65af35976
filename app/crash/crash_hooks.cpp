/*
 * Decides which crash items are dropped and has the others scrubbed before they are returned. An
 * event is judged by its thrown object, which is unwrapped and rethrown so that the catch clauses
 * can tell its type. Transactions and streamed spans are judged by their operation and attribute
 * keys instead. The hooks keep no state between calls.
 */
#include "app/crash/crash_hooks.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_types.h"
#include "app/crash/scrubbing.h"
#include "app/models/exceptions.h"

#include <system_error>

namespace crash {
namespace {

const QString kClickOperation = QStringLiteral("ui.action.click");
constexpr const char *kClosedSocket = "Reading from a closed socket";

// Takes off one ThrowableMechanism layer. Another exception, or a null one, comes back as it was
// given.
std::exception_ptr unwrapped(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ThrowableMechanism &wrapped) {
        return wrapped.throwable();
    } catch (...) {
    }
    return error;
}

// One rethrow: each kind answers its own rules, in the filter's order.
bool isExpected(const std::exception_ptr &error)
{
    if (!error)
        return false;
    // The first matching handler decides alone: an ApiRequestError that fails its own tests is not
    // tried against the HttpError rules below.
    try {
        std::rethrow_exception(error);
    } catch (const api::ApiRequestError &failure) {
        // Either sign is enough, so a queued write counts as expected whatever its status code.
        if (failure.statusCode() == 409 || failure.message() == QLatin1String("OFFLINE_QUEUED"))
            return true;
        // The shared client marks a refusal of its open circuit breaker this way.
        return failure.isServiceUnavailable();
    } catch (const models::CircuitOpenException &) {
        return true;
    } catch (const api::HttpError &failure) {
        // The breaker's exception may also arrive as the object carried by an HttpError.
        if (failure.objectAs<models::CircuitOpenException>())
            return true;
        return failure.message().contains(QLatin1String(kClosedSocket))
               || QString::fromUtf8(failure.what()).contains(QLatin1String(kClosedSocket));
    } catch (const std::system_error &failure) {
        return QString::fromUtf8(failure.what()).contains(QLatin1String(kClosedSocket));
    } catch (...) {
        // An unknown type is not expected, so its event is kept.
        return false;
    }
}

// Reads a bare string as well as a map with a "value" key. A missing or non-string value gives an
// empty text, so {"value": 5} matches no operation name.
QString attributeText(const Json &attribute)
{
    const Json *value = &attribute;
    if (attribute.is_object()) {
        const auto inner = attribute.find("value");
        if (inner == attribute.end())
            return {};
        value = &*inner;
    }
    return value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

// Looks at the top-level keys only, not into nested maps.
bool holdsUrlKey(const Json &data)
{
    if (!data.is_object())
        return false;
    for (auto it = data.begin(); it != data.end(); ++it)
        if (isUrlKey(it.key()))
            return true;
    return false;
}

} // namespace

bool isExpectedFailure(const CrashEvent &event)
{
    // Without the unwrapping a wrapped exception would land in the catch-all handler and never
    // count as expected.
    return isExpected(unwrapped(event.throwable));
}

std::optional<CrashEvent> filterAndScrubEvent(CrashEvent event, const CrashHint &)
{
    if (isExpectedFailure(event))
        return std::nullopt;
    scrubEventDetails(event);
    return event;
}

std::optional<CrashTransaction> scrubTransaction(CrashTransaction transaction, const CrashHint &)
{
    // A transaction without a trace has no operation to compare and goes on.
    if (transaction.trace && transaction.trace->operation == kClickOperation)
        return std::nullopt;
    scrubEventDetails(transaction);
    for (CrashSpan &span : transaction.spans) {
        // An "http.client" span is scrubbed for its operation alone; a "db" span only if its data
        // has a URL key.
        if (!span.operation.startsWith(QLatin1String("http")) && !holdsUrlKey(span.data))
            continue;
        span.description = scrubOperationName(span.description);
        scrubAttributes(span.data);
    }
    return transaction;
}

std::optional<Breadcrumb> scrubBreadcrumbHook(std::optional<Breadcrumb> breadcrumb,
                                              const CrashHint &)
{
    if (!breadcrumb)
        return std::nullopt;
    scrubBreadcrumb(*breadcrumb);
    return breadcrumb;
}

std::optional<StreamedSpan> scrubCrashEvent(StreamedSpan span, const CrashHint &)
{
    if (span.attributes.is_object()) {
        const auto operation = span.attributes.find("sentry.op");
        // The clicked element's text is not sent.
        if (operation != span.attributes.end() && attributeText(*operation) == kClickOperation)
            span.name = kClickOperation;
    }
    // Runs after the click replacement, so it works on the final name. No result becomes an empty
    // name.
    span.name = scrubOperationName(span.name).value_or(QString());
    if (!span.attributes.is_object())
        return span;
    // The loop advances by hand because erase already returns the next entry; another increment
    // after it would skip one.
    for (auto it = span.attributes.begin(); it != span.attributes.end();) {
        if (isQueryOrFragmentKey(it.key())) {
            it = span.attributes.erase(it);
            continue;
        }
        if (isUrlKey(it.key())) {
            // Points at the text inside a typed attribute, or at the attribute itself when it is
            // bare.
            const Json *value = &*it;
            if (it->is_object() && it->contains("value"))
                value = &(*it)["value"];
            if (value->is_string()) {
                // The pointer leads into the entry being replaced, so the scrubbed text is made
                // before the assignment. A bare string comes out in the typed form too.
                const QString scrubbed = scrubUrl(QString::fromStdString(value->get<std::string>()));
                Json typed = Json::object();
                typed["type"] = "string";
                typed["value"] = scrubbed.toStdString();
                *it = std::move(typed);
            }
        }
        ++it;
    }
    return span;
}

} // namespace crash
