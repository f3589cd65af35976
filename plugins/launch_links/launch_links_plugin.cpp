/*
 * Finds a launch link among command-line arguments and brings it to the application. The link of
 * this start is kept and returned when the application asks for it; arguments of a later start
 * reach deliver, which sends their link as an event. For the way between two processes, handOff
 * writes the arguments as one JSON line to a socket and waits for an answer, and decodeHandOff
 * reads such a line back.
 */
#include "plugins/launch_links/launch_links_plugin.h"

#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRegularExpression>

#include <memory>

namespace plugins::launch_links {

using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {
// Not owned: the first plug-in constructed enters itself, and its destructor clears it.
LaunchLinksPlugin *g_receiver = nullptr;
}

QString linkFromArguments(const QStringList &arguments)
{
    // The scheme is matched without regard to case, and the argument is returned as typed. Further
    // links are ignored.
    for (const QString &argument : arguments)
        if (argument.startsWith(QLatin1String("varnoset:"), Qt::CaseInsensitive))
            return argument;
    return {};
}

QString linkForLog(const QString &link)
{
    // "varnoset:join?code=1" becomes "varnoset:join?…". A cut at "#" is shown with the same "?…"
    // ending.
    const qsizetype cut = link.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return cut < 0 ? link : link.left(cut) + QStringLiteral("?…");
}

QByteArray encodeHandOff(const QStringList &arguments)
{
    QJsonObject object;
    object.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(arguments));
    // Compact JSON escapes line breaks inside an argument, so the final newline is the only one
    // and marks the end of the message.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// One entry that is not a string rejects the whole message. An empty list is valid and differs
// from nullopt.
std::optional<QStringList> decodeHandOff(const QByteArray &message)
{
    if (message.size() > kMaxHandOffBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(QStringLiteral("arguments"));
    if (!list.isArray())
        return std::nullopt;
    QStringList arguments;
    for (const QJsonValue &value : list.toArray()) {
        if (!value.isString())
            return std::nullopt;
        arguments.push_back(value.toString());
    }
    return arguments;
}

bool handOff(QLocalSocket &socket, const QStringList &arguments, int timeoutMs)
{
    const QByteArray message = encodeHandOff(arguments);
    // The same limit as in decodeHandOff, so a message the receiver would reject is not sent.
    if (message.size() > kMaxHandOffBytes)
        return false;
    socket.write(message);
    // The two waits each get the full timeout, so the call can take about twice timeoutMs. The
    // answer may already have arrived during this one, which is why bytesAvailable is asked before
    // waiting again.
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The answer tells that the running instance has read the message.
    return socket.bytesAvailable() > 0 || socket.waitForReadyRead(timeoutMs);
}

LaunchLinksPlugin::LaunchLinksPlugin(toolkit::engine::BinaryMessenger *messenger,
                                     QStringList arguments)
    : m_channel(messenger, QString::fromLatin1(kChannel)),
      m_events(messenger, QString::fromLatin1(kEventChannel)),
      m_initialLink(linkFromArguments(arguments))
{
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        if (call.method == QLatin1String("getInitialLink"))
            result.success(m_initialLink.isEmpty() ? EncodableValue()
                                                   : EncodableValue(m_initialLink));
        else
            result.notImplemented();
    });
    // Later instances leave the first receiver in place.
    if (!g_receiver)
        g_receiver = this;
}

LaunchLinksPlugin::~LaunchLinksPlugin()
{
    // Destroying another instance must not remove the receiver.
    if (g_receiver == this)
        g_receiver = nullptr;
}

LaunchLinksPlugin *LaunchLinksPlugin::receiver()
{
    return g_receiver;
}

void LaunchLinksPlugin::deliver(const QStringList &arguments)
{
    const QString link = linkFromArguments(arguments);
    if (link.isEmpty())
        return;
    // The log gets the shortened link, the application the full one.
    appLog(QStringLiteral("[Varnoset] launch link received: ") + linkForLog(link));
    m_events.invokeMethod(QStringLiteral("onLink"), EncodableValue(link),
                          [](const toolkit::engine::MethodResponse &) {});
}

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    QStringList arguments = QCoreApplication::arguments();
    // The first entry is the program itself, not an argument. removeFirst must not be called on an
    // empty list.
    if (!arguments.isEmpty())
        arguments.removeFirst();
    registrar->addPlugin(
        std::make_unique<LaunchLinksPlugin>(registrar->messenger(), std::move(arguments)));
}

} // namespace plugins::launch_links
