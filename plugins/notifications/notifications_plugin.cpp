/*
 * Links the application's method channel to the desktop's notification server over D-Bus. Requests
 * become asynchronous bus calls; signals from the bus reach BusReceiver's slots, which pass them
 * to the plug-in and on to the application through m_events. The state they share is m_shown,
 * which maps the application's id to the server's id and payload: a Notify reply fills it, and
 * replacing, closing and incoming signals look it up. Until a GetCapabilities reply has set
 * m_available, show() drops what it is given, so "initialize" should be answered before the first
 * "show".
 */
#include "plugins/notifications/notifications_plugin.h"

#include "toolkit/log/log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QVariantMap>

#include <utility>

namespace plugins::notifications {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr char kDefaultAction[] = "default";

// Only builds the message. The caller appends the arguments, in the order and with the exact types
// the interface declares, and sends it.
QDBusMessage busCall(const char *method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                          QString::fromLatin1(kInterface), QString::fromLatin1(method));
}

// Callers cannot tell a missing key from an empty text; both come out as an empty string.
QString textAt(const EncodableMap &map, const char *key)
{
    const auto it = map.find(EncodableValue(key));
    return it == map.end() ? QString() : it->second.toString();
}

} // namespace

QString escapeBodyMarkup(const QString &body)
{
    QString escaped;
    escaped.reserve(body.size());
    // One pass over the input, so the ampersand of an entity just appended is not escaped again.
    // The text "a<b" grows from 3 characters to 6, past the reserved size, which is only a first
    // guess.
    for (const QChar c : body) {
        if (c == QLatin1Char('&'))
            escaped += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// The bus delivers signals to slots only.
class BusReceiver final : public QObject {
    Q_OBJECT
public:
    // A plain pointer is enough, since the plug-in owns this object through m_receiver.
    explicit BusReceiver(NotificationsPlugin *plugin) : m_plugin(plugin) {}

public slots:
    void actionInvoked(uint id, const QString &key) { m_plugin->actionInvoked(id, key); }
    void activationToken(uint id, const QString &token) { m_plugin->activationToken(id, token); }
    void notificationClosed(uint id, uint reason)
    {
        // Expiry, dismissal by the user and a close by the application all drop the entry alike.
        Q_UNUSED(reason);
        m_plugin->closed(id);
    }
    void prepareForSleep(bool sleeping)
    {
        // The signal comes twice, with true before the sleep and false after it; only the second
        // matters here.
        if (!sleeping)
            m_plugin->woke();
    }
    // The third argument is the new owner of the service name, empty when no server is left.
    void ownerChanged(const QString &, const QString &, const QString &owner)
    {
        // Another server (or none): the ids the old one gave are not this one's, and a replace
        // of one would take another application's notification.
        m_plugin->m_shown.clear();
        // While a new server is being asked, m_available keeps its value, so a direct handover
        // that succeeds is not reported to the application as a loss.
        if (owner.isEmpty())
            m_plugin->setCapabilities(std::nullopt);
        else
            m_plugin->askCapabilities();
    }

private:
    NotificationsPlugin *m_plugin;
};

NotificationsPlugin::NotificationsPlugin(toolkit::engine::BinaryMessenger *messenger, QDBusConnection bus,
                                         std::optional<QDBusConnection> systemBus)
    : m_channel(messenger, QString::fromLatin1(kChannel)),
      m_events(messenger, QString::fromLatin1(kEventChannel)),
      m_bus(std::move(bus)),
      m_systemBus(std::move(systemBus)),
      m_receiver(std::make_unique<BusReceiver>(this))
{
    // What came due while the machine slept is caught up at once rather than at the next minute.
    if (m_systemBus && m_systemBus->isConnected())
        m_systemBus->connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                             m_receiver.get(), SLOT(prepareForSleep(bool)));
    // Without a session bus the plug-in still takes its channel and answers that nothing is
    // available. The SLOT texts below are matched at run time, so a renamed slot in BusReceiver
    // compiles but no longer receives its signal.
    if (m_bus.isConnected()) {
        m_bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                      QStringLiteral("ActionInvoked"), m_receiver.get(), SLOT(actionInvoked(uint, QString)));
        // Sent just before ActionInvoked: the window the action opens may come forward with it.
        m_bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                      QStringLiteral("ActivationToken"), m_receiver.get(), SLOT(activationToken(uint, QString)));
        m_bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                      QStringLiteral("NotificationClosed"), m_receiver.get(),
                      SLOT(notificationClosed(uint, uint)));
        auto *watcher = new QDBusServiceWatcher(QString::fromLatin1(kService), m_bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, m_receiver.get());
        QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, m_receiver.get(),
                         &BusReceiver::ownerChanged);
    }
    m_channel.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        const EncodableMap &arguments = call.arguments.toMap();
        if (call.method == QLatin1String("initialize")) {
            // An empty or missing name keeps the one already set, whereas the icon below is
            // overwritten even with an empty text.
            if (const QString name = textAt(arguments, "appName"); !name.isEmpty())
                m_appName = name;
            m_icon = textAt(arguments, "icon");
            if (!m_bus.isConnected()) {
                result.success(EncodableMap{{EncodableValue("available"), EncodableValue(false)}});
                return;
            }
            // The answer waits for the server's reply, so "available" is the outcome of this query
            // and not an older value. The result is copied into the callback to last that long.
            askCapabilities([this, result] {
                result.success(EncodableMap{{EncodableValue("available"), EncodableValue(m_available)}});
            });
        } else if (call.method == QLatin1String("isAvailable")) {
            result.success(m_available);
        } else if (call.method == QLatin1String("show")) {
            show(arguments);
            // Answered without waiting for the server: a Notify that fails later is only logged.
            result.success();
        } else if (call.method == QLatin1String("close")) {
            const auto it = arguments.find(EncodableValue("id"));
            // A missing id is looked up as -1, which closes nothing unless the application showed
            // a notification under that number.
            close(it == arguments.end() ? -1 : it->second.toInt());
            result.success();
        } else {
            result.notImplemented();
        }
    });
}

// Defined here, where BusReceiver is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
NotificationsPlugin::~NotificationsPlugin() = default;

void NotificationsPlugin::askCapabilities(std::function<void()> then)
{
    // No reply within 3000 ms counts as an error, and so as no server. The watcher is a child of
    // m_receiver and its lambda is tied to it too, so neither outlives the plug-in that the lambda
    // points to.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(busCall("GetCapabilities"), 3000), m_receiver.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_receiver.get(),
                     [this, then = std::move(then)](QDBusPendingCallWatcher *w) {
        // Deleted later because the watcher is the sender of the signal being handled.
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError())
            setCapabilities(std::nullopt);
        else
            setCapabilities(reply.value());
        // Runs after setCapabilities on both paths, so the callback sees the new m_available.
        if (then)
            then();
    });
}

// No value means no server; an empty list means a server that offers no extras, which still counts
// as available.
void NotificationsPlugin::setCapabilities(std::optional<QStringList> capabilities)
{
    const bool was = m_available;
    m_available = capabilities.has_value();
    m_capabilities = capabilities.value_or(QStringList());
    if (!m_available)
        m_shown.clear();
    // The application hears of changes only. A second successful query in a row updates the
    // capabilities without an event.
    if (was != m_available) {
        appLog(QStringLiteral("NotificationsPlugin: notification server ")
               + (m_available ? QStringLiteral("reachable") : QStringLiteral("gone")));
        m_events.invokeMethod(QStringLiteral("onAvailability"),
                              EncodableMap{{EncodableValue("available"), EncodableValue(m_available)}},
                              [](const toolkit::engine::MethodResponse &) {});
    }
}

void NotificationsPlugin::show(const EncodableMap &arguments)
{
    if (!m_available)
        return;
    const auto idIt = arguments.find(EncodableValue("id"));
    if (idIt == arguments.end())
        return;
    const qint64 id = idIt->second.toInt();
    const QString payload = textAt(arguments, "payload");
    QString body = textAt(arguments, "body");
    // Escaped only for a server that reads markup; another would show the entities as they are
    // written.
    if (m_capabilities.contains(QStringLiteral("body-markup")))
        body = escapeBodyMarkup(body);
    QStringList actions;
    if (m_capabilities.contains(QStringLiteral("actions"))) {
        // The protocol wants one flat list of key and label in turn. A pair "snooze", "Later"
        // gives default, Open, snooze, Later. Entries without exactly two parts are skipped, which
        // keeps keys and labels in step.
        actions << QString::fromLatin1(kDefaultAction) << QStringLiteral("Open");
        const auto listIt = arguments.find(EncodableValue("actions"));
        if (listIt != arguments.end())
            for (const EncodableValue &pair : listIt->second.toList())
                if (pair.toList().size() == 2)
                    actions << pair.toList()[0].toString() << pair.toList()[1].toString();
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("varnoset"));
    // The urgency hint is a byte in the protocol, and a plain int would travel as another type.
    // The value 1 is normal urgency.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    const auto shownIt = m_shown.find(id);
    // With 0 the server makes a new notification. If id 7 was shown and the server called it 42,
    // showing 7 again sends 42 and replaces it in place.
    const uint replaces = shownIt == m_shown.end() ? 0 : shownIt->second.serverId;
    QDBusMessage message = busCall("Notify");
    // The final -1 leaves the time on screen to the server, and the cast fixes it as the 32-bit
    // integer the call expects.
    message << m_appName << replaces << m_icon << textAt(arguments, "title") << body << actions << hints
            << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, 5000), m_receiver.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_receiver.get(),
                     [this, id, payload](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<uint> reply = *w;
                         if (reply.isError()) {
                             appLog(QStringLiteral("NotificationsPlugin: Notify failed: ") + reply.error().message());
                             return;
                         }
                         // Recorded only now, as the server's id is known from the reply alone.
                         // The whole entry is replaced, so an activation token from an earlier
                         // showing does not carry over.
                         m_shown[id] = Shown{reply.value(), payload};
                     });
}

void NotificationsPlugin::close(qint64 id)
{
    const auto it = m_shown.find(id);
    if (it == m_shown.end())
        return;
    QDBusMessage message = busCall("CloseNotification");
    message << it->second.serverId;
    // Dropped without waiting for the server; the NotificationClosed signal that follows then
    // finds no entry and does nothing.
    m_shown.erase(it);
    (void)m_bus.asyncCall(message);
}

// Scans for the server's id, as the map is keyed by the application's. No value means the
// notification is not one listed here, and the signal handlers then ignore it.
std::optional<qint64> NotificationsPlugin::ourId(uint serverId) const
{
    for (const auto &[id, shown] : m_shown)
        if (shown.serverId == serverId)
            return id;
    return std::nullopt;
}

void NotificationsPlugin::actionInvoked(uint serverId, const QString &key)
{
    const std::optional<qint64> id = ourId(serverId);
    if (!id)
        return;
    // A click on the notification itself arrives as "default" and is told as an empty actionId; a
    // key such as "snooze" passes unchanged.
    const QString actionId = key == QLatin1String(kDefaultAction) ? QString() : key;
    // The key was just found by ourId, so this lookup inserts nothing. The reference lets the
    // token be taken out below, which makes it serve one response only.
    Shown &shown = m_shown[*id];
    m_events.invokeMethod(QStringLiteral("onResponse"),
                          EncodableMap{{EncodableValue("id"), EncodableValue(*id)},
                                       {EncodableValue("actionId"), EncodableValue(actionId)},
                                       {EncodableValue("payload"), EncodableValue(shown.payload)},
                                       {EncodableValue("activationToken"),
                                        EncodableValue(std::exchange(shown.activationToken, QString()))}},
                          [](const toolkit::engine::MethodResponse &) {});
}

void NotificationsPlugin::activationToken(uint serverId, const QString &token)
{
    // Kept in the entry until the ActionInvoked that follows picks it up.
    if (const std::optional<qint64> id = ourId(serverId))
        m_shown[*id].activationToken = token;
}

void NotificationsPlugin::woke()
{
    m_events.invokeMethod(QStringLiteral("onWake"), EncodableValue(), [](const toolkit::engine::MethodResponse &) {});
}

void NotificationsPlugin::closed(uint serverId)
{
    // Once the entry is gone, showing the same id again makes a new notification instead of
    // replacing one.
    if (const std::optional<qint64> id = ourId(serverId))
        m_shown.erase(*id);
}

// The session bus carries the notifications, the system bus only the wake-up signal. The
// constructor tests both connections, so a missing bus does not prevent registration.
void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registrar->addPlugin(std::make_unique<NotificationsPlugin>(registrar->messenger(), QDBusConnection::sessionBus(),
                                                              QDBusConnection::systemBus()));
}

} // namespace plugins::notifications

#include "notifications_plugin.moc"
