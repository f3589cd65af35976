// Global hotkeys on Wayland: the desktop portal's GlobalShortcuts. One session holds every
// shortcut; each registration binds the whole set again, and a shortcut the desktop leaves out
// of the bound list is refused.
#include "plugins/hotkeys/portal_hotkeys.h"

#include "plugins/hotkeys/hotkeys_plugin.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUuid>

#include <functional>
#include <map>

namespace plugins::hotkeys {

// Writes the id before the properties, the field order of (sa{sv}); the reading operator below
// must keep the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Qt D-Bus can marshal these types inside a QVariant only once they are registered, so this has to
// run before the first bind. The static local makes repeated calls free.
void registerPortalTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        return true;
    }();
    (void)once;
}

// Joins the modifiers and the key with "+". Usage 0x3E with "meta" and "alt" gives keysym 0xFFC2
// and so "LOGO+ALT+F5". A usage without a keysym gives an empty text, whatever the modifiers.
QString portalTrigger(int usage, const QStringList &modifiers)
{
    QStringList parts;
    // Names other than "control" and "meta" are just uppercased, so "shift" becomes "SHIFT" and an
    // unknown name passes through, whereas the X11 backend ignores it.
    for (const QString &modifier : modifiers)
        parts << (modifier == QLatin1String("control") ? QStringLiteral("CTRL")
                  : modifier == QLatin1String("meta")  ? QStringLiteral("LOGO")
                                                       : modifier.toUpper());
    static const std::map<quint32, const char *> named{
        {' ', "space"}, {'-', "minus"}, {'=', "equal"}, {'[', "bracketleft"}, {']', "bracketright"},
        {'\\', "backslash"}, {'#', "numbersign"}, {';', "semicolon"}, {'\'', "apostrophe"}, {'`', "grave"},
        {',', "comma"}, {'.', "period"}, {'/', "slash"}};
    const std::optional<quint32> keysym = keysymForUsage(usage);
    if (!keysym)
        return {};
    // Punctuation and space need names; function keys count up from 0xFFBE, so 0xFFC2 is 4 + 1 =
    // F5. What remains are letters and digits, whose keysym is their character code.
    if (const auto it = named.find(*keysym); it != named.end())
        parts << QString::fromLatin1(it->second);
    else if (*keysym >= 0xFFBE)
        parts << QStringLiteral("F") + QString::number(*keysym - 0xFFBE + 1);
    else
        parts << QString(QChar(char16_t(*keysym)));
    return parts.join(QLatin1Char('+'));
}

namespace {

// Waits for one request's Response signal.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(uint code, const QVariantMap &results)>;
    // Subscribes on construction, so the object must exist before the call is sent; a Response
    // that came earlier would be lost. The empty service name accepts the signal from whichever
    // bus name sends it.
    PortalRequest(QDBusConnection bus, const QString &path, Answer answer)
        : m_bus(std::move(bus)), m_path(path), m_answer(std::move(answer))
    {
        m_bus.connect(QString(), m_path, QString::fromLatin1(kRequestInterface), QStringLiteral("Response"), this,
                      SLOT(response(uint, QVariantMap)));
    }
    // Used when the method call itself fails and no Response can be expected. Both users of Answer
    // treat a nonzero code as refusal, so 2 with no results is enough.
    void fail()
    {
        finish(2, {});
    }

public slots:
    void response(uint code, const QVariantMap &results) { finish(code, results); }

private:
    void finish(uint code, const QVariantMap &results)
    {
        m_bus.disconnect(QString(), m_path, QString::fromLatin1(kRequestInterface), QStringLiteral("Response"), this,
                         SLOT(response(uint, QVariantMap)));
        // Taking the answer out of the member first means it runs at most once, even if fail() and
        // a Response both arrive.
        if (Answer answer = std::exchange(m_answer, nullptr))
            answer(code, results);
        // Deferred, because this may be running inside the object's own slot. The request has no
        // parent, so this is where it gets freed.
        deleteLater();
    }

    QDBusConnection m_bus;
    QString m_path;
    Answer m_answer;
};

// Keeps the wanted hotkeys by identifier and turns each grab into a chain of asynchronous portal
// calls: withSession creates the session if there is none, bind sends the whole wanted set, and
// grab then looks for its own name in the list that comes back. Activated signals are mapped from
// shortcut name back to identifier.
class PortalHotkeys final : public HotkeyBackend {
    Q_OBJECT
public:
    explicit PortalHotkeys(QDBusConnection bus) : m_bus(std::move(bus))
    {
        registerPortalTypes();
        // The whole message: (o session, s shortcut, t timestamp, a{sv} options).
        m_bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                      QString::fromLatin1(kShortcutsInterface), QStringLiteral("Activated"), this,
                      SLOT(activated(QDBusMessage)));
    }

    void grab(const Hotkey &hotkey, Done done) override
    {
        // Stored before the session is asked for, because bind builds its list from m_wanted.
        // Registering an identifier again replaces its old entry.
        m_wanted[hotkey.identifier] = hotkey;
        const QString name = hotkey.name;
        // The name is copied, since the hotkey reference may be gone by the time the portal
        // answers.
        withSession([this, name, done = std::move(done)](const QString &error) {
            if (!error.isEmpty()) {
                done(error);
                return;
            }
            // A successful call is not yet success for this hotkey: the desktop may bind some
            // shortcuts and leave others out, so the name has to be in the returned list.
            bind([name, done](const QString &bindError, const QStringList &bound) {
                if (!bindError.isEmpty())
                    done(bindError);
                else if (!bound.contains(name))
                    done(QStringLiteral("The desktop did not bind ") + name);
                else
                    done({});
            });
        });
    }
    // Once the entry is gone, activated no longer finds the shortcut and the next bind leaves it
    // out.
    void release(const QString &identifier) override { m_wanted.erase(identifier); }
    void releaseAll() override { m_wanted.clear(); }

public slots:
    void activated(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        // Argument 0 is the session's object path and argument 1 the shortcut id; a signal for
        // another session or with too few arguments is dropped.
        if (arguments.size() < 2 || arguments[0].value<QDBusObjectPath>().path() != m_session)
            return;
        const QString shortcut = arguments[1].toString();
        for (const auto &[identifier, hotkey] : m_wanted)
            if (hotkey.name == shortcut && pressed) {
                // The message's own timestamp is not passed on, so the receiver gets 0. Returning
                // straight after the call ends the walk over m_wanted, which the handler might
                // change.
                pressed(identifier, 0);
                return;
            }
    }

private:
    // The request's object path as the portal will make it from our name and the token.
    [[nodiscard]] QString requestPath(const QString &token) const
    {
        // A unique bus name such as ":1.42" loses its colon and becomes "1_42", giving
        // "/org/freedesktop/portal/desktop/request/1_42/" followed by the token. Dots are not
        // allowed in an object path.
        QString sender = m_bus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return QString::fromLatin1(kPortalPath) + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    }
    [[nodiscard]] static QString newToken()
    {
        // Id128 prints 32 hex digits without braces or hyphens, so the token can stand as one
        // element of an object path.
        return QStringLiteral("varnoset_") + QUuid::createUuid().toString(QUuid::Id128);
    }

    // The token must be the same one the caller put into the options as handle_token; otherwise
    // the request listens on a path where no Response appears.
    void call(const QString &method, QVariantList arguments, const QString &token, PortalRequest::Answer answer)
    {
        auto *request = new PortalRequest(m_bus, requestPath(token), std::move(answer));
        QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                                              QString::fromLatin1(kShortcutsInterface), method);
        message.setArguments(arguments);
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
        // A successful reply only says that the request was accepted; the outcome comes with the
        // Response signal. Just an error ends the request here.
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, request] {
            if (watcher->isError())
                request->fail();
            watcher->deleteLater();
        });
    }

    // Runs then at once when a session exists, otherwise after CreateSession has been answered. An
    // empty error means m_session is usable.
    void withSession(std::function<void(const QString &error)> then)
    {
        if (!m_session.isEmpty()) {
            then({});
            return;
        }
        // Two different tokens: this one names the request whose Response is awaited, the other
        // one the session.
        const QString token = newToken();
        const QVariantMap options{{QStringLiteral("handle_token"), token},
                                  {QStringLiteral("session_handle_token"), newToken()}};
        call(QStringLiteral("CreateSession"), {options}, token,
             [this, then = std::move(then)](uint code, const QVariantMap &results) {
                 // Set before then runs, because bind reads it. On refusal it stays empty, so the
                 // next grab tries to create a session again.
                 m_session = code == 0 ? results.value(QStringLiteral("session_handle")).toString() : QString();
                 then(m_session.isEmpty() ? QStringLiteral("The desktop portal gave no shortcuts session") : QString());
             });
    }

    void bind(std::function<void(const QString &error, const QStringList &bound)> then)
    {
        PortalShortcuts shortcuts;
        for (const auto &[identifier, hotkey] : m_wanted)
            shortcuts.push_back({hotkey.name,
                                 {{QStringLiteral("description"), hotkey.name},
                                  {QStringLiteral("preferred_trigger"), portalTrigger(hotkey.usage, hotkey.modifiers)}}});
        const QString token = newToken();
        call(QStringLiteral("BindShortcuts"),
             {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString(),
              QVariantMap{{QStringLiteral("handle_token"), token}}},
             token, [then = std::move(then)](uint code, const QVariantMap &results) {
                 if (code != 0) {
                     then(QStringLiteral("The desktop declined the shortcuts"), {});
                     return;
                 }
                 // The nested list arrives as a QDBusArgument still to be unpacked, which the
                 // extraction operator above does entry by entry.
                 PortalShortcuts bound;
                 results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> bound;
                 QStringList ids;
                 for (const PortalShortcut &shortcut : bound)
                     ids << shortcut.id;
                 then({}, ids);
             });
    }

    QDBusConnection m_bus;
    // Object path of the session; empty until the portal has granted one.
    QString m_session;
    std::map<QString, Hotkey> m_wanted;
};

} // namespace

// Checks the connection first, as a bus that is not connected has no interface to ask. The result
// is null unless the portal's name has an owner on the bus at this moment.
std::unique_ptr<HotkeyBackend> portalBackend(QDBusConnection bus)
{
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(QString::fromLatin1(kPortalService)).value())
        return nullptr;
    return std::make_unique<PortalHotkeys>(std::move(bus));
}

} // namespace plugins::hotkeys

#include "portal_hotkeys.moc"
