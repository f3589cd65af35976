/*
 * Builds the JSON form of each crash item and makes the random ids. Unset optional fields and
 * empty data maps are left out instead of being written as null. The transaction form is the event
 * form with further keys added, so a change to the event's keys reaches both. Times are written as
 * ISO 8601 text in UTC.
 */
#include "app/crash/crash_items.h"

#include "toolkit/async/stack_trace.h"

#include <QRandomGenerator>
#include <QStringList>

namespace crash {
namespace {

// Each digit is a separate draw from 16 values, so 32 digits carry 128 random bits and 16 digits
// carry 64.
QString randomHex(int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // The text starts uninitialised, so the loop has to write every position.
    QString text(digits, Qt::Uninitialized);
    QRandomGenerator *random = QRandomGenerator::global();
    for (int i = 0; i < digits; ++i)
        text[i] = QLatin1Char(kDigits[random->bounded(16)]);
    return text;
}

// Tells unset from empty: an empty string that is set is still written.
void putOptional(Json &object, const char *key, const std::optional<QString> &value)
{
    if (value)
        object[key] = value->toStdString();
}

// Null, a value that is not a map and an empty map all leave the "data" key out.
void putData(Json &object, const Json &data)
{
    if (data.is_object() && !data.empty())
        object["data"] = data;
}

std::string iso(const Timestamp &t)
{
    return t.toUtc().toIso8601().toStdString();
}

// "#3 name+0x1f" becomes "name+0x1f": the list keeps the order.
QString frameName(const QString &line)
{
    if (!line.startsWith(QLatin1Char('#')))
        return line;
    // For "#12 main" the index stops at 3, and the rest, " main", is trimmed to "main". A line
    // with only a number gives an empty name.
    qsizetype i = 1;
    while (i < line.size() && line[i].isDigit())
        ++i;
    return line.mid(i).trimmed();
}

// The single exception goes out as a list of one under "values".
Json exceptionJson(const ExceptionRecord &exception)
{
    Json value = Json::object();
    value["type"] = exception.type.toStdString();
    value["value"] = exception.value.toStdString();
    value["mechanism"] = Json{{"type", exception.mechanism.toStdString()},
                              {"handled", exception.handled}};
    // Without a stack the "stacktrace" key is left out altogether.
    if (!exception.stack.isEmpty()) {
        // Outermost frame first, as stack traces are read by the service.
        const QStringList lines = exception.stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        Json frames = Json::array();
        // The stack text has the innermost frame first, so it is walked backwards: "#0 a" followed
        // by "#1 b" gives the frames b, a.
        for (auto line = lines.crbegin(); line != lines.crend(); ++line)
            frames.push_back(Json{{"function", frameName(*line).toStdString()}});
        value["stacktrace"] = Json{{"frames", std::move(frames)}};
    }
    Json values = Json::array();
    values.push_back(std::move(value));
    return Json{{"values", std::move(values)}};
}

Json traceJson(const TraceContext &trace)
{
    Json object = Json::object();
    object["trace_id"] = trace.traceId.toStdString();
    object["span_id"] = trace.spanId.toStdString();
    object["op"] = trace.operation.toStdString();
    putOptional(object, "description", trace.description);
    object["status"] = trace.status.toStdString();
    putData(object, trace.data);
    return object;
}

// A CrashSpan holds no trace id of its own, so the caller passes that of the transaction.
Json spanJson(const CrashSpan &span, const QString &traceId)
{
    Json object = Json::object();
    object["trace_id"] = traceId.toStdString();
    object["span_id"] = span.spanId.toStdString();
    // An empty parent id means the span has no parent, and the key is omitted.
    if (!span.parentSpanId.isEmpty())
        object["parent_span_id"] = span.parentSpanId.toStdString();
    object["op"] = span.operation.toStdString();
    putOptional(object, "description", span.description);
    object["start_timestamp"] = iso(span.start);
    object["timestamp"] = iso(span.end);
    object["status"] = span.status.toStdString();
    putData(object, span.data);
    return object;
}

} // namespace

// The description is read from the member, not the parameter, which has been moved from by then.
// This relies on m_throwable being declared before m_what. The bytes are kept because what()
// returns a pointer into them.
ThrowableMechanism::ThrowableMechanism(QString mechanism, std::exception_ptr throwable)
    : m_mechanism(std::move(mechanism)), m_throwable(std::move(throwable)),
      m_what(toolkit::async::describeException(m_throwable).toUtf8())
{
}

QString newEventId()
{
    return randomHex(32);
}

QString newSpanId()
{
    return randomHex(16);
}

Json toJson(const Breadcrumb &breadcrumb)
{
    Json object = Json::object();
    object["timestamp"] = iso(breadcrumb.timestamp);
    putOptional(object, "type", breadcrumb.type);
    putOptional(object, "category", breadcrumb.category);
    putOptional(object, "message", breadcrumb.message);
    putData(object, breadcrumb.data);
    object["level"] = breadcrumb.level.toStdString();
    return object;
}

Json toJson(const CrashEvent &event)
{
    Json object = Json::object();
    object["event_id"] = event.eventId.toStdString();
    object["timestamp"] = iso(event.timestamp);
    object["platform"] = "native";
    object["level"] = event.level.toStdString();
    object["environment"] = event.environment.toStdString();
    if (event.exception)
        object["exception"] = exceptionJson(*event.exception);
    // A request whose fields are all unset still appears, as an empty map.
    if (event.request) {
        Json request = Json::object();
        putOptional(request, "method", event.request->method);
        putOptional(request, "url", event.request->url);
        putOptional(request, "query_string", event.request->queryString);
        putOptional(request, "fragment", event.request->fragment);
        object["request"] = std::move(request);
    }
    putOptional(object, "transaction", event.transaction);
    if (event.trace)
        object["contexts"] = Json{{"trace", traceJson(*event.trace)}};
    // The key is absent when there are no breadcrumbs; otherwise they keep the order of the
    // vector.
    if (!event.breadcrumbs.empty()) {
        Json values = Json::array();
        for (const Breadcrumb &breadcrumb : event.breadcrumbs)
            values.push_back(toJson(breadcrumb));
        object["breadcrumbs"] = Json{{"values", std::move(values)}};
    }
    return object;
}

Json toJson(const CrashTransaction &transaction)
{
    // The cast selects the event overload. Without it the call would choose this same function and
    // recurse without end.
    Json object = toJson(static_cast<const CrashEvent &>(transaction));
    object["type"] = "transaction";
    object["start_timestamp"] = iso(transaction.start);
    // Without a trace the spans are written with an empty trace id.
    const QString traceId = transaction.trace ? transaction.trace->traceId : QString();
    Json spans = Json::array();
    for (const CrashSpan &span : transaction.spans)
        spans.push_back(spanJson(span, traceId));
    // Written even when there are no spans, as an empty list.
    object["spans"] = std::move(spans);
    return object;
}

// The keys differ from those of a transaction's span: "name" and "end_timestamp" here, "op" and
// "timestamp" there.
Json toJson(const StreamedSpan &span)
{
    Json object = Json::object();
    object["trace_id"] = span.traceId.toStdString();
    object["span_id"] = span.spanId.toStdString();
    if (!span.parentSpanId.isEmpty())
        object["parent_span_id"] = span.parentSpanId.toStdString();
    object["name"] = span.name.toStdString();
    object["status"] = span.status.toStdString();
    object["start_timestamp"] = iso(span.start);
    object["end_timestamp"] = iso(span.end);
    // Attributes that are null or not a map become an empty map, so the key always holds a map.
    object["attributes"] = span.attributes.is_object() ? span.attributes : Json::object();
    return object;
}

} // namespace crash
