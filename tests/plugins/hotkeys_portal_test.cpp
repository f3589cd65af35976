// Global hotkeys through the desktop portal, against a fake portal on a bus of the test's own:
// the session, the bound list deciding what is refused, and presses arriving as Activated.
#include "plugins/hotkeys/hotkeys_plugin.h"
#include "plugins/hotkeys/portal_hotkeys.h"
#include "tests/support/event_loop.h"
#include "tests/support/private_dbus.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/method_channel.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <gtest/gtest.h>

namespace plugins::hotkeys {

// The portal's side: binds every shortcut except those it is told to leave out.
class FakeShortcutsPortal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
public:
    explicit FakeShortcutsPortal(QDBusConnection bus) : m_bus(std::move(bus))
    {
        // The order matters: the shortcut types must be known to Qt D-Bus before a slot using them
        // is exported, and the object is in place before the service name appears, so a client
        // that finds the name also finds the object.
        registerPortalTypes();
        m_bus.registerObject(QString::fromLatin1(kPortalPath), this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(QString::fromLatin1(kPortalService));
    }
    // Ids that BindShortcuts drops from its answer, which is how this portal refuses a shortcut.
    QStringList leftOut;
    // What the latest bind asked for, one "id trigger" entry per shortcut, including those left
    // out.
    QStringList triggers;
    // The handle made by the latest CreateSession. activate() sends it along, so a session has to
    // exist before a press is made.
    QString session;

    void activate(const QString &id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPortalPath),
                                                         QString::fromLatin1(kShortcutsInterface), QStringLiteral("Activated"));
        // The argument types form the D-Bus signature: session path, shortcut id, 64-bit unsigned
        // timestamp and options. A plain int for the time would change the signature.
        signal.setArguments({QVariant::fromValue(QDBusObjectPath(session)), id, qulonglong(0), QVariantMap()});
        m_bus.send(signal);
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap &options, const QDBusMessage &message)
    {
        // The client's token ends the path, so a token "t1" gives a session ending in "/test/t1".
        // The method itself returns only the request path; the session handle travels in the later
        // Response.
        session = QStringLiteral("/org/freedesktop/portal/desktop/session/test/") + options.value(QStringLiteral("session_handle_token")).toString();
        return respond(message, options, {{QStringLiteral("session_handle"), session}});
    }
    // Spelled out: D-Bus matches the slot by the type's full name.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath &, const QList<plugins::hotkeys::PortalShortcut> &shortcuts, const QString &,
                                  const QVariantMap &options, const QDBusMessage &message)
    {
        PortalShortcuts bound;
        // Every bind replaces the list, so it describes one call and not the sum of them.
        triggers.clear();
        for (const PortalShortcut &shortcut : shortcuts) {
            triggers << shortcut.id + QLatin1Char(' ') + shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
            if (!leftOut.contains(shortcut.id))
                bound.push_back(shortcut);
        }
        return respond(message, options, {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
    }

private:
    QDBusObjectPath respond(const QDBusMessage &message, const QVariantMap &options, QVariantMap results)
    {
        // Builds the request path by the portal's convention, which lets a client work it out
        // beforehand. A sender ":1.42" loses its colon and becomes "1_42", so with the token "t1"
        // the path ends in "/request/1_42/t1".
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QString::fromLatin1(kPortalPath) + QStringLiteral("/request/") + sender + QLatin1Char('/')
            + options.value(QStringLiteral("handle_token")).toString();
        // Sent from the event loop, after the slot has returned its request path, as a real portal
        // answers later by signal. The path and results are captured by value because the locals
        // are gone by then.
        QTimer::singleShot(0, this, [this, path, results] {
            QDBusMessage signal = QDBusMessage::createSignal(path, QString::fromLatin1(kRequestInterface), QStringLiteral("Response"));
            // Zero is the portal's code for success, and it must be unsigned to match the signal's
            // signature.
            signal.setArguments({0u, results});
            m_bus.send(signal);
        });
        return QDBusObjectPath(path);
    }

    QDBusConnection m_bus;
};

namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

TEST(HotkeysPortal, TheBoundListDecidesAndActivatedPressesReachTheApplication)
{
    testing_support::PrivateDbus bus;
    ASSERT_TRUE(bus.started());
    // The portal goes on the bus before the backend is made, because portalBackend gives null when
    // no portal is there. Both sides have a connection of their own and talk only through the bus.
    FakeShortcutsPortal portal(bus.connect(QStringLiteral("portal")));
    portal.leftOut << QStringLiteral("create-task");
    std::unique_ptr<HotkeyBackend> backend = portalBackend(bus.connect(QStringLiteral("app")));
    ASSERT_TRUE(backend);
    toolkit::engine::BinaryMessenger messenger;
    HotkeysPlugin plugin(&messenger, std::move(backend));
    toolkit::engine::MethodChannel caller(&messenger, QString::fromLatin1(kChannel));
    toolkit::engine::MethodChannel events(&messenger, QString::fromLatin1(kEventChannel));
    QStringList pressed;
    events.setMethodCallHandler([&](const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result) {
        pressed << call.arguments.toMap().at(EncodableValue("identifier")).toString();
        result.success();
    });
    // Two names are in play: the portal knows a shortcut by "name", while the application is told
    // of presses by "identifier".
    const auto registerHotkey = [&](const char *identifier, const char *name, int usage) -> QString {
        try {
            runTask(caller.invokeMethod(
                QStringLiteral("register"),
                EncodableMap{{EncodableValue("identifier"), EncodableValue(identifier)},
                             {EncodableValue("name"), EncodableValue(name)},
                             {EncodableValue("usage"), EncodableValue(usage)},
                             {EncodableValue("modifiers"), EncodableValue(EncodableList{EncodableValue("control"), EncodableValue("shift")})}}));
        } catch (const toolkit::engine::MethodCallException &error) {
            return error.code();
        }
        return {};
    };

    EXPECT_EQ(registerHotkey("id-1", "scratch-pad", 0x2C), QString());
    // The portal answers the bind successfully but without this shortcut; its absence from the
    // bound list alone must turn into a refusal.
    EXPECT_EQ(registerHotkey("id-2", "create-task", 0x04), QString::fromLatin1(kRefusedCode));
    // As the fake clears its list at each bind, two entries mean that the second registration sent
    // both shortcuts again, not just the new one.
    EXPECT_EQ(portal.triggers, (QStringList{QStringLiteral("scratch-pad CTRL+SHIFT+space"), QStringLiteral("create-task CTRL+SHIFT+a")}));

    portal.activate(QStringLiteral("scratch-pad"));
    ASSERT_TRUE(waitUntil([&] { return !pressed.isEmpty(); }));
    // The portal signalled "scratch-pad", and the plug-in has to translate it back to the
    // identifier it was registered under.
    EXPECT_EQ(pressed, QStringList{QStringLiteral("id-1")});
}

TEST(HotkeysPortal, NoPortalOnTheBusGivesNoBackend)
{
    testing_support::PrivateDbus bus;
    ASSERT_TRUE(bus.started());
    // Only the bus itself is running here, with no portal service on it, and the caller must get
    // null instead of a backend that cannot work.
    EXPECT_EQ(portalBackend(bus.connect(QStringLiteral("lonely"))), nullptr);
    // Needs no portal. The trigger spells the key by its keysym name, so 0x37 gives "period" and
    // not the '.' character, after the modifiers in the order given.
    EXPECT_EQ(portalTrigger(0x37, {QStringLiteral("control"), QStringLiteral("alt")}), QStringLiteral("CTRL+ALT+period"));
}

} // namespace
} // namespace plugins::hotkeys

#include "hotkeys_portal_test.moc"
