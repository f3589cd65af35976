// The tray icon as our own StatusNotifierItem, against a StatusNotifierWatcher on a bus of the
// test's own: registration, the icon sizes and tooltip, the menu's layout and clicks.
#include "plugins/tray/tray_plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_status_notifier_watcher.h"
#include "tests/support/private_dbus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace plugins::tray {

namespace {

using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

class TrayPluginTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.started());
        m_watcher = std::make_unique<testing_support::FakeStatusNotifierWatcher>(m_bus.connect(QStringLiteral("watcher")));
        m_host = m_bus.connect(QStringLiteral("host"));
        m_plugin = std::make_unique<TrayPlugin>(&m_messenger, m_bus.connect(QStringLiteral("app")));
        m_events.setMethodCallHandler([this](const toolkit::engine::MethodCall &call, toolkit::engine::MethodResult result) {
            m_seen << call.method + QLatin1Char(' ') + call.arguments.toDebugString();
            result.success();
        });
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(QColor(0x12, 0x34, 0x56));
        m_iconPath = m_dir.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(icon.save(m_iconPath));
    }
    EncodableValue call(const char *method, EncodableMap arguments = {})
    {
        return runTask(m_caller.invokeMethod(QString::fromLatin1(method), EncodableValue(std::move(arguments))));
    }
    QDBusMessage callItem(const QString &path, const QString &interface, const QString &method, QVariantList args)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_plugin->serviceName(), path, interface, method);
        message.setArguments(args);
        return m_host.call(message, QDBus::BlockWithGui, 3000);
    }
    QDBusArgument property(const char *name)
    {
        const QDBusMessage reply = callItem(QString::fromLatin1(kItemPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                            QStringLiteral("Get"),
                                            {QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(name)});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
    }
    void setMenu()
    {
        EncodableList items;
        const std::tuple<int, const char *, const char *, bool> rows[] = {
            {1, "quick_add_task", "Quick Add Task", false}, {2, "scratch_pad", "Scratch Pad", false}, {3, "", "", true},
            {4, "show_app", "Show Varnoset", false},        {5, "", "", true},                        {6, "quit", "Quit", false}};
        for (const auto &[id, key, label, separator] : rows)
            items.push_back(EncodableMap{{EncodableValue("id"), EncodableValue(id)},
                                         {EncodableValue("key"), EncodableValue(key)},
                                         {EncodableValue("label"), EncodableValue(label)},
                                         {EncodableValue("separator"), EncodableValue(separator)}});
        call("setContextMenu", {{EncodableValue("items"), EncodableValue(std::move(items))}});
    }

    testing_support::PrivateDbus m_bus;
    QTemporaryDir m_dir;
    QString m_iconPath;
    std::unique_ptr<testing_support::FakeStatusNotifierWatcher> m_watcher;
    QDBusConnection m_host{QString()};
    toolkit::engine::BinaryMessenger m_messenger;
    toolkit::engine::MethodChannel m_caller{&m_messenger, QString::fromLatin1(kChannel)};
    toolkit::engine::MethodChannel m_events{&m_messenger, QString::fromLatin1(kEventChannel)};
    std::unique_ptr<TrayPlugin> m_plugin;
    QStringList m_seen;
};

TEST_F(TrayPluginTest, TheItemRegistersWithTheWatcherAndShowsItsIconAndTooltip)
{
    EXPECT_TRUE(call("isAvailable").toBool());
    call("setIcon", {{EncodableValue("path"), EncodableValue(m_iconPath)}});
    call("setToolTip", {{EncodableValue("tooltip"), EncodableValue("Varnoset (offline, 3 changes queued), 2 due")}});
    EXPECT_EQ(m_plugin->form(), QStringLiteral("status-notifier"));
    ASSERT_TRUE(waitUntil([&] { return m_watcher->registered.size() == 1; }));
    EXPECT_EQ(m_watcher->registered[0], m_plugin->serviceName());
    EXPECT_TRUE(m_plugin->serviceName().startsWith(QStringLiteral("org.kde.StatusNotifierItem-")));

    QList<int> sides;
    const QDBusArgument pixmaps = property("IconPixmap");
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int w = 0;
        int h = 0;
        QByteArray bytes;
        pixmaps.beginStructure();
        pixmaps >> w >> h >> bytes;
        pixmaps.endStructure();
        sides << w;
        EXPECT_EQ(bytes.size(), w * h * 4);
        // ARGB in network order: alpha first.
        EXPECT_EQ(quint8(bytes[0]), 0xFF);
        EXPECT_EQ(quint8(bytes[1]), 0x12);
    }
    pixmaps.endArray();
    EXPECT_EQ(sides, (QList<int>{16, 22, 32, 48}));

    const QDBusArgument tip = property("ToolTip");
    QString icon;
    QString title;
    QString text;
    tip.beginStructure();
    tip >> icon;
    tip.beginArray();
    while (!tip.atEnd()) {
        tip.beginStructure();
        int w;
        int h;
        QByteArray b;
        tip >> w >> h >> b;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    EXPECT_EQ(title, QStringLiteral("Varnoset (offline, 3 changes queued), 2 due"));

    EXPECT_ANY_THROW(call("setIcon", {{EncodableValue("path"), EncodableValue("/nowhere/logo.ico")}}))
        << "an unreadable icon is an error the service can try the second path on";
}

TEST_F(TrayPluginTest, TheMenuListsItsSixEntriesAndClicksAndActivationReachTheApplication)
{
    setMenu();
    ASSERT_TRUE(waitUntil([&] { return m_plugin->registered(); }));
    const QDBusMessage layout = callItem(QString::fromLatin1(kMenuPath), QStringLiteral("com.canonical.dbusmenu"),
                                         QStringLiteral("GetLayout"), {0, -1, QStringList()});
    ASSERT_EQ(layout.type(), QDBusMessage::ReplyMessage) << layout.errorMessage().toStdString();
    const QDBusArgument root = layout.arguments().value(1).value<QDBusArgument>();
    int rootId = -1;
    QVariantMap rootProps;
    QStringList entries;
    root.beginStructure();
    root >> rootId >> rootProps;
    root.beginArray();
    while (!root.atEnd()) {
        QDBusVariant child;
        root >> child;
        const QDBusArgument item = child.variant().value<QDBusArgument>();
        int id = 0;
        QVariantMap props;
        item.beginStructure();
        item >> id >> props;
        item.endStructure();
        entries << (props.value(QStringLiteral("type")).toString() == QLatin1String("separator")
                        ? QStringLiteral("-")
                        : props.value(QStringLiteral("label")).toString());
    }
    root.endArray();
    root.endStructure();
    EXPECT_EQ(entries, (QStringList{"Quick Add Task", "Scratch Pad", "-", "Show Varnoset", "-", "Quit"}));

    (void)callItem(QString::fromLatin1(kMenuPath), QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                   {6, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
    (void)callItem(QString::fromLatin1(kItemPath), QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"),
                   {0, 0});
    (void)callItem(QString::fromLatin1(kItemPath), QStringLiteral("org.kde.StatusNotifierItem"),
                   QStringLiteral("ContextMenu"), {0, 0});
    ASSERT_TRUE(waitUntil([&] { return m_seen.size() == 3; }));
    EXPECT_EQ(m_seen, (QStringList{R"(onTrayMenuItemClick {"id": 6})", R"(onTrayIconMouseDown {"button": "left"})",
                                   R"(onTrayIconMouseDown {"button": "right"})"}));
}

TEST_F(TrayPluginTest, TheDueCountBadgeSitsInTheIconsCornerUntilItIsTakenAway)
{
    call("setIcon", {{EncodableValue("path"), EncodableValue(m_iconPath)}});
    QImage badge(16, 16, QImage::Format_ARGB32);
    badge.fill(QColor(0xEE, 0x22, 0x22));
    const auto cornerOf48 = [&] {
        const QDBusArgument pixmaps = property("IconPixmap");
        QByteArray largest;
        pixmaps.beginArray();
        while (!pixmaps.atEnd()) {
            int w = 0;
            int h = 0;
            pixmaps.beginStructure();
            pixmaps >> w >> h >> largest;
            pixmaps.endStructure();
        }
        pixmaps.endArray();
        // The last pixel, ARGB in network order: its red byte.
        return quint8(largest[largest.size() - 3]);
    };
    EXPECT_EQ(cornerOf48(), 0x12);
    setTrayBadge(badge);
    EXPECT_EQ(cornerOf48(), 0xEE);
    setTrayBadge(QImage());
    EXPECT_EQ(cornerOf48(), 0x12);
}

TEST_F(TrayPluginTest, AWatcherThatRestartsIsRegisteredWithAgain)
{
    setMenu();
    ASSERT_TRUE(waitUntil([&] { return m_watcher->registered.size() == 1; }));
    m_watcher->release();
    ASSERT_TRUE(waitUntil([&] { return !m_plugin->registered(); }));
    ASSERT_TRUE(m_watcher->claim());
    ASSERT_TRUE(waitUntil([&] { return m_watcher->registered.size() == 2; }));
    call("destroy");
    EXPECT_TRUE(m_plugin->form().isEmpty());
}

} // namespace
} // namespace plugins::tray

