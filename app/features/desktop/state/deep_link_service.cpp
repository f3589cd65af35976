/*
 * Turns links from the host into typed values and passes them to one handler. Links arrive by two
 * routes, a push on the event channel and a single query for the link the program was started
 * with; both end in the same static parse and dispatch, which use no member state. A link that
 * fits no known shape yields no value and goes no further than a log line.
 */
#include "app/features/desktop/state/deep_link_service.h"

#include "plugins/launch_links/launch_links_plugin.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace desktop {

using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

bool isTaskId(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

DeepLinkService::DeepLinkService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::launch_links::kChannel)),
      m_events(messenger, QString::fromLatin1(plugins::launch_links::kEventChannel))
{
}

std::optional<LaunchLink> DeepLinkService::parseLink(const QUrl &link)
{
    if (link.scheme().compare(QLatin1String("varnoset"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString path = link.host() + link.path(QUrl::FullyDecoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QUrlQuery query(link);
    // Tells a missing item from an empty one: "?code=" gives an empty string, which counts as
    // present below.
    const auto item = [&query](const char *key) -> std::optional<QString> {
        const QString name = QString::fromLatin1(key);
        if (!query.hasQueryItem(name))
            return std::nullopt;
        return query.queryItemValue(name, QUrl::FullyDecoded);
    };
    const std::optional<QString> code = item("code");
    const std::optional<QString> state = item("state");
    if (path == QLatin1String("calendar/google/callback")) {
        if (code && state)
            return CalendarCallbackLink{*code, *state};
        return std::nullopt;
    }
    if (path == QLatin1String("auth/google/callback")) {
        if (code && state)
            return SignInCallbackLink{*code, *state};
        // Reached only when code or state is missing, so a link that carries all three counts as a
        // sign-in, not an error.
        if (const std::optional<QString> error = item("error"))
            return SignInErrorLink{*error};
        return std::nullopt;
    }
    const QStringList segments =
        link.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (link.host() == QLatin1String("tasks") && segments.size() == 1 && isTaskId(segments.front()))
        return TaskLink{segments.front()};
    return std::nullopt;
}

void DeepLinkService::handle(const QUrl &link, const Handler &handler)
{
    const std::optional<LaunchLink> parsed = parseLink(link);
    if (!parsed) {
        // The link itself is left out of the log, as its query can hold a sign-in code.
        appLog(QStringLiteral("DeepLinkService: ignoring unhandled link"));
        return;
    }
    if (handler)
        handler(*parsed);
}

QCoro::Task<> DeepLinkService::start(Handler handler)
{
    if (m_started)
        co_return;
    // Set before the wait below, so a second call made meanwhile returns at once. It stays set if
    // the initial query fails, and that query is not repeated.
    m_started = true;
    m_events.setMethodCallHandler([handler](const MethodCall &call, MethodResult result) {
        if (call.method != QLatin1String("onLink")) {
            result.notImplemented();
            return;
        }
        if (call.arguments.type() != EncodableValue::Type::String) {
            appLog(QStringLiteral("DeepLinkService: link stream error: not a link"));
            result.success();
            return;
        }
        // Answered before the link is handled, so the sender's reply doesn't depend on what the
        // handler does.
        result.success();
        handle(QUrl(call.arguments.toString()), handler);
    });
    try {
        QString method = QStringLiteral("getInitialLink");
        const EncodableValue initial = co_await m_channel.invokeMethod(std::move(method));
        const QString text = initial.type() == EncodableValue::Type::String ? initial.toString()
                                                                           : QString();
        if (text.isEmpty())
            co_return;
        const QUrl link(text);
        if (link.isValid())
            handle(link, handler);
    } catch (...) {
        // Also catches what the handler throws for the initial link, since it runs inside the try
        // block.
        appLog(QStringLiteral("DeepLinkService: initial link failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

} // namespace desktop
