#pragma once
// What the crash reporter sends, as plain values that the hooks change: an event, a
// transaction (an event with spans), a breadcrumb and a streamed span, each with its JSON form.

#include "toolkit/json/json.h"
#include "toolkit/time/timestamp.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace crash {

using toolkit::json::Json;
using toolkit::time::Timestamp;

// Where an item came from ("uncaught", "terminate", "signal", "navigation", "http", "log").
struct CrashHint {
    QString source;
};

struct Breadcrumb {
    Timestamp timestamp;
    std::optional<QString> type;     // "navigation", "http", "user", "debug"
    std::optional<QString> category; // "navigation", "http", "log", "ui.click"
    std::optional<QString> message;
    Json data;                       // a map, or null
    QString level = QStringLiteral("info");
};

// The event's exception as it is sent.
struct ExceptionRecord {
    QString type;
    QString value;
    QString mechanism; // how it was caught
    bool handled = false;
    QString stack;     // one frame a line, innermost first
};

// A thrown object together with the way it was caught; the event filter looks inside.
class ThrowableMechanism final : public std::exception {
public:
    ThrowableMechanism(QString mechanism, std::exception_ptr throwable);
    [[nodiscard]] const QString &mechanism() const { return m_mechanism; }
    [[nodiscard]] const std::exception_ptr &throwable() const { return m_throwable; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_mechanism;
    std::exception_ptr m_throwable;
    QByteArray m_what;
};

struct RequestRecord {
    std::optional<QString> method;
    std::optional<QString> url;
    std::optional<QString> queryString;
    std::optional<QString> fragment;
};

struct TraceContext {
    QString traceId;
    QString spanId;
    QString operation;
    std::optional<QString> description;
    Json data; // a map, or null
    QString status = QStringLiteral("ok");
};

struct CrashEvent {
    QString eventId;
    Timestamp timestamp;
    QString level = QStringLiteral("error");
    QString environment;
    std::optional<ExceptionRecord> exception;
    // What was thrown, when something was: read by the filter, never sent.
    std::exception_ptr throwable;
    std::optional<RequestRecord> request;
    std::optional<QString> transaction;
    std::optional<TraceContext> trace;
    std::vector<Breadcrumb> breadcrumbs;
};

struct CrashSpan {
    QString spanId;
    QString parentSpanId;
    QString operation;
    std::optional<QString> description;
    Json data; // a map, or null
    Timestamp start;
    Timestamp end;
    QString status = QStringLiteral("ok");
};

struct CrashTransaction : CrashEvent {
    Timestamp start;
    std::vector<CrashSpan> spans;
};

struct StreamedSpan {
    QString traceId;
    QString spanId;
    QString parentSpanId;
    QString name;
    // Name to {"type": "string" | "integer" | "double" | "boolean", "value": ...}.
    Json attributes = Json::object();
    Timestamp start;
    Timestamp end;
    QString status = QStringLiteral("ok");
};

// Random hexadecimal ids: 32 digits for events and traces, 16 for spans.
[[nodiscard]] QString newEventId();
[[nodiscard]] QString newSpanId();

[[nodiscard]] Json toJson(const Breadcrumb &breadcrumb);
[[nodiscard]] Json toJson(const CrashEvent &event);
[[nodiscard]] Json toJson(const CrashTransaction &transaction);
[[nodiscard]] Json toJson(const StreamedSpan &span);

} // namespace crash
