#include "plugins/tray/tray_plugin.h"

#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QIcon>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QtEndian>

namespace plugins::tray {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString icon;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

} // namespace plugins::tray

Q_DECLARE_METATYPE(plugins::tray::SniPixmap)
Q_DECLARE_METATYPE(plugins::tray::SniToolTip)
Q_DECLARE_METATYPE(plugins::tray::MenuLayout)
Q_DECLARE_METATYPE(plugins::tray::MenuItemProperties)

namespace plugins::tray {

QDBusArgument &operator<<(QDBusArgument &arg, const SniPixmap &p)
{
    arg.beginStructure();
    arg << p.width << p.height << p.bytes;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, SniPixmap &p)
{
    arg.beginStructure();
    arg >> p.width >> p.height >> p.bytes;
    arg.endStructure();
    return arg;
}
QDBusArgument &operator<<(QDBusArgument &arg, const SniToolTip &t)
{
    arg.beginStructure();
    arg << t.icon << t.pixmaps << t.title << t.text;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, SniToolTip &t)
{
    arg.beginStructure();
    arg >> t.icon >> t.pixmaps >> t.title >> t.text;
    arg.endStructure();
    return arg;
}
QDBusArgument &operator<<(QDBusArgument &arg, const MenuLayout &item)
{
    arg.beginStructure();
    arg << item.id << item.properties;
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    for (const MenuLayout &child : item.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, MenuLayout &item)
{
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.beginArray();
    item.children.clear();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        const QDBusArgument inner = child.variant().value<QDBusArgument>();
        MenuLayout parsed;
        inner >> parsed;
        item.children.push_back(parsed);
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}
QDBusArgument &operator<<(QDBusArgument &arg, const MenuItemProperties &p)
{
    arg.beginStructure();
    arg << p.id << p.properties;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, MenuItemProperties &p)
{
    arg.beginStructure();
    arg >> p.id >> p.properties;
    arg.endStructure();
    return arg;
}

QList<QByteArray> statusNotifierPixmaps(const QImage &source, const QList<int> &sides)
{
    QList<QByteArray> out;
    for (const int side : sides) {
        const QImage image = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_ARGB32);
        QByteArray bytes(image.width() * image.height() * 4, Qt::Uninitialized);
        auto *to = reinterpret_cast<quint32 *>(bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *to++ = qToBigEndian(row[x]);
        }
        out.push_back(bytes);
    }
    return out;
}

class TrayPluginPrivate;

namespace {

const QList<int> kSides = {16, 22, 32, 48};

QImage &trayBadge()
{
    static QImage badge;
    return badge;
}

QList<TrayPluginPrivate *> &livePlugins()
{
    static QList<TrayPluginPrivate *> plugins;
    return plugins;
}

// The icon with the due-count badge in its lower right quarter-and-a-bit.
QImage withBadge(const QImage &icon)
{
    if (icon.isNull() || trayBadge().isNull())
        return icon;
    QImage out = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = out.width() * 11 / 20;
    painter.drawImage(QRect(out.width() - side, out.height() - side, side, side), trayBadge());
    return out;
}

void registerTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmaps>();
        qDBusRegisterMetaType<SniToolTip>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuItemProperties>();
        qDBusRegisterMetaType<MenuItemPropertiesList>();
        qDBusRegisterMetaType<QList<int>>();
        return true;
    }();
    (void)once;
}

} // namespace

class TrayPluginPrivate;

class TrayPluginPrivate final : public QObject {
    Q_OBJECT
public:
    TrayPluginPrivate(toolkit::engine::BinaryMessenger *messenger, std::optional<QDBusConnection> bus)
        : channel(messenger, QString::fromLatin1(kChannel)), events(messenger, QString::fromLatin1(kEventChannel)),
          bus(std::move(bus))
    {
    }

    void send(const char *method, EncodableMap arguments)
    {
        events.invokeMethod(QString::fromLatin1(method), EncodableValue(std::move(arguments)),
                            [](const toolkit::engine::MethodResponse &) {});
    }
    void mouseDown(const char *button) { send("onTrayIconMouseDown", {{EncodableValue("button"), EncodableValue(button)}}); }
    void menuClick(int id) { send("onTrayMenuItemClick", {{EncodableValue("id"), EncodableValue(id)}}); }

    [[nodiscard]] bool watcherPresent() const
    {
        return bus && bus->isConnected() && bus->interface()
            && bus->interface()->isServiceRegistered(QString::fromLatin1(kWatcherService)).value();
    }
    bool create();
    void registerWithWatcher();
    void destroy();
    void iconChanged();
    void tooltipChanged();
    void menuChanged();
    [[nodiscard]] MenuLayout layout() const;

    toolkit::engine::MethodChannel channel;
    toolkit::engine::MethodChannel events;
    std::optional<QDBusConnection> bus;
    QString form;
    QString service;
    bool registeredWithWatcher = false;
    QImage icon;
    QString tooltip = QStringLiteral("Varnoset");
    QList<TrayMenuItem> items;
    uint revision = 1;
    QObject *itemObject = nullptr;
    QObject *menuObject = nullptr;
    QDBusServiceWatcher *watcher = nullptr;
    std::unique_ptr<QSystemTrayIcon> systemTray;
    std::unique_ptr<QMenu> systemMenu;
};

class ItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(plugins::tray::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(plugins::tray::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    ItemAdaptor(QObject *parent, TrayPluginPrivate *d) : QDBusAbstractAdaptor(parent), m_d(d) {}
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("varnoset"); }
    QString title() const { return QStringLiteral("Varnoset"); }
    QString status() const { return QStringLiteral("Active"); }
    QString iconName() const { return QString(); }
    SniPixmaps iconPixmap() const
    {
        SniPixmaps out;
        if (m_d->icon.isNull())
            return out;
        const QList<QByteArray> bytes = statusNotifierPixmaps(withBadge(m_d->icon), kSides);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out.push_back(SniPixmap{kSides[i], kSides[i], bytes[i]});
        return out;
    }
    SniToolTip toolTip() const { return SniToolTip{QString(), {}, m_d->tooltip, QString()}; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(QString::fromLatin1(kMenuPath)); }

public slots:
    void Activate(int, int) { m_d->mouseDown("left"); }
    void ContextMenu(int, int) { m_d->mouseDown("right"); }
    void SecondaryActivate(int, int) {}
    void Scroll(int, const QString &) {}

signals:
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    TrayPluginPrivate *m_d;
};

class MenuAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    MenuAdaptor(QObject *parent, TrayPluginPrivate *d) : QDBusAbstractAdaptor(parent), m_d(d) {}
    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames, plugins::tray::MenuLayout &layout)
    {
        Q_UNUSED(recursionDepth);
        Q_UNUSED(propertyNames);
        const MenuLayout root = m_d->layout();
        layout = root;
        if (parentId != 0)
            for (const MenuLayout &child : root.children)
                if (child.id == parentId)
                    layout = child;
        return m_d->revision;
    }
    plugins::tray::MenuItemPropertiesList GetGroupProperties(const QList<int> &ids, const QStringList &)
    {
        MenuItemPropertiesList out;
        const MenuLayout root = m_d->layout();
        for (const MenuLayout &child : root.children)
            if (ids.isEmpty() || ids.contains(child.id))
                out.push_back(MenuItemProperties{child.id, child.properties});
        return out;
    }
    QDBusVariant GetProperty(int id, const QString &name)
    {
        for (const MenuLayout &child : m_d->layout().children)
            if (child.id == id)
                return QDBusVariant(child.properties.value(name));
        return QDBusVariant(QVariant(QString()));
    }
    void Event(int id, const QString &eventId, const QDBusVariant &, uint)
    {
        if (eventId == QLatin1String("clicked") && id != 0)
            m_d->menuClick(id);
    }
    bool AboutToShow(int) { return false; }

signals:
    void LayoutUpdated(uint revision, int parent);

private:
    TrayPluginPrivate *m_d;
};

MenuLayout TrayPluginPrivate::layout() const
{
    MenuLayout root;
    root.id = 0;
    root.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    for (const TrayMenuItem &item : items) {
        MenuLayout child;
        child.id = item.id;
        if (item.separator) {
            child.properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        } else {
            child.properties.insert(QStringLiteral("label"), item.label);
            child.properties.insert(QStringLiteral("enabled"), true);
        }
        child.properties.insert(QStringLiteral("visible"), true);
        root.children.push_back(child);
    }
    return root;
}

bool TrayPluginPrivate::create()
{
    if (!form.isEmpty())
        return true;
    if (watcherPresent()) {
        registerTypes();
        service = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
        itemObject = new QObject(this);
        new ItemAdaptor(itemObject, this);
        menuObject = new QObject(this);
        new MenuAdaptor(menuObject, this);
        bus->registerObject(QString::fromLatin1(kItemPath), itemObject);
        bus->registerObject(QString::fromLatin1(kMenuPath), menuObject);
        bus->registerService(service);
        watcher = new QDBusServiceWatcher(QString::fromLatin1(kWatcherService), *bus,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
        // A watcher that restarts forgets its items: register again with the new one.
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &owner) {
                    registeredWithWatcher = false;
                    if (!owner.isEmpty())
                        registerWithWatcher();
                });
        form = QStringLiteral("status-notifier");
        registerWithWatcher();
        return true;
    }
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        systemTray = std::make_unique<QSystemTrayIcon>();
        systemMenu = std::make_unique<QMenu>();
        connect(systemTray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                mouseDown("left");
            else if (reason == QSystemTrayIcon::Context)
                mouseDown("right");
        });
        systemTray->setContextMenu(systemMenu.get());
        systemTray->show();
        form = QStringLiteral("system-tray");
        return true;
    }
    return false;
}

void TrayPluginPrivate::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kWatcherService),
                                                       QStringLiteral("/StatusNotifierWatcher"),
                                                       QString::fromLatin1(kWatcherService),
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << service;
    auto *pending = new QDBusPendingCallWatcher(bus->asyncCall(call, 3000), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        registeredWithWatcher = !w->isError();
        if (w->isError())
            appLog(QStringLiteral("[TrayPlugin] registration failed: ") + w->error().message());
    });
}

void TrayPluginPrivate::destroy()
{
    if (form == QLatin1String("status-notifier")) {
        bus->unregisterService(service);
        bus->unregisterObject(QString::fromLatin1(kItemPath));
        bus->unregisterObject(QString::fromLatin1(kMenuPath));
        delete watcher;
        delete itemObject;
        delete menuObject;
        watcher = nullptr;
        itemObject = menuObject = nullptr;
        registeredWithWatcher = false;
    }
    systemTray.reset();
    systemMenu.reset();
    form.clear();
}

void TrayPluginPrivate::iconChanged()
{
    if (itemObject)
        emit itemObject->findChild<ItemAdaptor *>()->NewIcon();
    if (systemTray)
        systemTray->setIcon(QIcon(QPixmap::fromImage(withBadge(icon))));
}

void TrayPluginPrivate::tooltipChanged()
{
    if (itemObject)
        emit itemObject->findChild<ItemAdaptor *>()->NewToolTip();
    if (systemTray)
        systemTray->setToolTip(tooltip);
}

void TrayPluginPrivate::menuChanged()
{
    ++revision;
    if (menuObject)
        emit menuObject->findChild<MenuAdaptor *>()->LayoutUpdated(revision, 0);
    if (systemMenu) {
        systemMenu->clear();
        for (const TrayMenuItem &item : items) {
            if (item.separator) {
                systemMenu->addSeparator();
                continue;
            }
            const int id = item.id;
            systemMenu->addAction(item.label, this, [this, id] { menuClick(id); });
        }
    }
}

void setTrayBadge(const QImage &badge)
{
    trayBadge() = badge;
    for (TrayPluginPrivate *plugin : livePlugins())
        if (!plugin->icon.isNull())
            plugin->iconChanged();
}

TrayPlugin::TrayPlugin(toolkit::engine::BinaryMessenger *messenger, std::optional<QDBusConnection> bus)
    : d(std::make_unique<TrayPluginPrivate>(messenger, std::move(bus)))
{
    livePlugins().push_back(d.get());
    d->channel.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        const EncodableMap &arguments = call.arguments.toMap();
        const auto text = [&arguments](const char *key) {
            const auto it = arguments.find(EncodableValue(key));
            return it == arguments.end() ? QString() : it->second.toString();
        };
        if (call.method == QLatin1String("isAvailable")) {
            result.success(d->watcherPresent() || QSystemTrayIcon::isSystemTrayAvailable());
            return;
        }
        if (call.method == QLatin1String("destroy")) {
            d->destroy();
            result.success();
            return;
        }
        if (!d->create()) {
            result.error(QStringLiteral("not_available"), QStringLiteral("This desktop shows no tray icons"));
            return;
        }
        if (call.method == QLatin1String("setIcon")) {
            // A relative path is an asset: the program's resources first, then beside the program.
            QString path = text("path");
            if (QDir::isRelativePath(path))
                path = QFile::exists(QStringLiteral(":/") + path) ? QStringLiteral(":/") + path
                                                                  : QCoreApplication::applicationDirPath() + QLatin1Char('/') + path;
            QImageReader reader(path);
            // A .ico holds several sizes: the largest is scaled down for each.
            QImage best;
            for (int i = 0; i < qMax(1, reader.imageCount()); ++i) {
                reader.jumpToImage(i);
                const QImage image = reader.read();
                if (!image.isNull() && image.width() > best.width())
                    best = image;
            }
            if (best.isNull()) {
                result.error(QStringLiteral("icon_unreadable"), QStringLiteral("Cannot read ") + text("path"));
                return;
            }
            d->icon = best;
            d->iconChanged();
            result.success();
        } else if (call.method == QLatin1String("setToolTip")) {
            d->tooltip = text("tooltip");
            d->tooltipChanged();
            result.success();
        } else if (call.method == QLatin1String("setContextMenu")) {
            d->items.clear();
            const auto it = arguments.find(EncodableValue("items"));
            if (it != arguments.end())
                for (const EncodableValue &value : it->second.toList()) {
                    d->items.push_back(TrayMenuItem{int(value.field("id").toInt()), value.field("key").toString(),
                                                    value.field("label").toString(),
                                                    value.field("separator").toBool()});
                }
            d->menuChanged();
            result.success();
        } else if (call.method == QLatin1String("popUpContextMenu")) {
            // The status-notifier host draws its own menu; Qt's tray pops its menu up itself.
            result.success();
        } else {
            result.notImplemented();
        }
    });
}

TrayPlugin::~TrayPlugin()
{
    livePlugins().removeAll(d.get());
    d->destroy();
}

QString TrayPlugin::form() const
{
    return d->form;
}

bool TrayPlugin::registered() const
{
    return d->registeredWithWatcher;
}

QString TrayPlugin::serviceName() const
{
    return d->service;
}

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registrar->addPlugin(std::make_unique<TrayPlugin>(registrar->messenger(), QDBusConnection::sessionBus()));
}

} // namespace plugins::tray

#include "tray_plugin.moc"
