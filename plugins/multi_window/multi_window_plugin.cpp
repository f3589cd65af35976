/*
 * Opens further top-level windows, each with its own engine, and carries calls between them. A
 * createWindow call enters a SubWindow in g_windows, lets the host register plug-ins on its engine
 * and then runs the application's entry point there. A MultiWindowPlugin enters itself in
 * g_plugins under its window id, and through that map one window's plug-in reaches another's for
 * invokeMethod and connected channels. Neither map owns what it lists, so look an entry up at each
 * use instead of keeping the pointer. The host's callback and entry point apply to windows created
 * after they are set, and each is skipped while null.
 */
#include "plugins/multi_window/multi_window_plugin.h"

#include "toolkit/engine/engine.h"
#include "toolkit/log/log.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace plugins::multi_window {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::Engine;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResponse;
using toolkit::engine::MethodResult;

namespace {

// A secondary window owns its engine; the engine, and with it the window's plug-ins, goes
// before the widgets the application put into the view.
class SubWindow final : public QWidget {
public:
    SubWindow(std::int64_t id, QString argument) : m_id(id), m_argument(std::move(argument))
    {
        // An accepted close frees the window together with its engine. No owner would otherwise do
        // it, as g_windows holds only a QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("varnoset"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new QWidget(this);
        layout->addWidget(view);
        m_engine = std::make_unique<Engine>();
        m_engine->setView(view);
    }
    // The window's plug-ins leave g_plugins here, through their own destructors. The g_windows
    // entry goes a little later, on the destroyed signal that the QObject base sends.
    ~SubWindow() override { m_engine.reset(); }

    [[nodiscard]] std::int64_t id() const { return m_id; }
    [[nodiscard]] const QString &argument() const { return m_argument; }
    [[nodiscard]] Engine *engine() const { return m_engine.get(); }

private:
    std::int64_t m_id;
    QString m_argument;
    std::unique_ptr<Engine> m_engine;
};

WindowCreatedCallback g_windowCreated = nullptr;
toolkit::engine::AppMainFunction g_entry = nullptr;
// Only grows: the first window gets 1, the id of a closed window is not given out again, and 0
// stays free to mean the main window.
std::int64_t g_lastId = 0;
// Sorted by id, which is also the order of creation. A QPointer turns null by itself when its
// window dies, so readers test the pointer and not just the key.
QMap<std::int64_t, QPointer<SubWindow>> g_windows;
// Filled by the plug-in's constructor and emptied by its destructor. Key 0 is there only while the
// main window's engine has the plug-in.
QMap<std::int64_t, MultiWindowPlugin *> g_plugins;

// A missing key yields an empty value, not an error, so a handler that cannot do without the
// argument has to check for it.
EncodableValue argument(const MethodCall &call, const char *key)
{
    const auto &map = call.arguments.toMap();
    const auto found = map.find(EncodableValue(key));
    return found == map.end() ? EncodableValue() : found->second;
}

// Finds a window by the address of its engine, scanning the list. Null means the engine belongs to
// no window listed here, which registerWithRegistrar takes as the main window.
SubWindow *windowFor(const Engine *engine)
{
    for (const QPointer<SubWindow> &window : std::as_const(g_windows))
        if (window && window->engine() == engine)
            return window;
    return nullptr;
}

} // namespace

void setWindowCreatedCallback(WindowCreatedCallback callback)
{
    g_windowCreated = callback;
}

void setApplicationEntry(toolkit::engine::AppMainFunction entry)
{
    g_entry = entry;
}

Engine *engineOfWindow(std::int64_t windowId)
{
    // An unknown id gives a null QPointer, so an id never issued, a window already deleted and the
    // main window's 0 all end in nullptr.
    const SubWindow *window = g_windows.value(windowId);
    return window ? window->engine() : nullptr;
}

MultiWindowPlugin::MultiWindowPlugin(toolkit::engine::BinaryMessenger *messenger,
                                     std::int64_t windowId, QString windowArgument)
    : m_messenger(messenger), m_channel(messenger, QString::fromLatin1(kChannel)),
      m_events(messenger, QString::fromLatin1(kEventChannel)), m_windowId(windowId),
      m_windowArgument(std::move(windowArgument))
{
    m_channel.setMethodCallHandler(
        [this](const MethodCall &call, MethodResult result) { handle(call, std::move(result)); });
    g_plugins.insert(m_windowId, this);
}

MultiWindowPlugin::~MultiWindowPlugin()
{
    // The handlers from connectChannel sit in the messenger, which this object does not own, so
    // they are taken out by name.
    for (const QString &name : std::as_const(m_connected))
        m_messenger->setMessageHandler(name, nullptr);
    // A newer plug-in may have registered under the same id and taken over the entry, which must
    // then survive the end of this one.
    if (g_plugins.value(m_windowId) == this)
        g_plugins.remove(m_windowId);
}

void MultiWindowPlugin::connectChannel(const QString &name, std::int64_t target)
{
    // Looked up at each message: the target may go, or be replaced, meanwhile. A message that
    // finds no window is answered empty, which its caller reads as nothing having answered.
    using Reply = toolkit::engine::BinaryMessenger::Reply;
    // Captures the target's id, not its plug-in. If window 1 connects "sync" to 2 and window 2
    // connects "sync" to 1, a message from 1 finds the name in 2's m_connected and is answered
    // empty.
    m_messenger->setMessageHandler(name, [name, target](const QByteArray &message, Reply reply) {
        MultiWindowPlugin *receiver = g_plugins.value(target);
        // One hop only: two windows connected to each other would pass a message on forever.
        if (!receiver || receiver->m_connected.contains(name)) {
            reply(QByteArray());
            return;
        }
        receiver->m_messenger->send(name, message, std::move(reply));
    });
    // Connecting a name again sets a handler for the new target but lists the name once, which is
    // enough for the destructor and for the one-hop test.
    if (!m_connected.contains(name))
        m_connected.push_back(name);
}

void MultiWindowPlugin::handle(const MethodCall &call, MethodResult result)
{
    const QString &method = call.method;
    if (method == QLatin1String("getWindowDefinition")) {
        // The main window reads 0 and an empty text here; the first window created with the
        // argument "editor" reads 1 and "editor".
        result.success(EncodableMap{{EncodableValue("windowId"), EncodableValue(m_windowId)},
                                    {EncodableValue("windowArgument"),
                                     EncodableValue(m_windowArgument)}});
    } else if (method == QLatin1String("getAllSubWindowIds")) {
        EncodableList ids;
        for (auto it = g_windows.cbegin(); it != g_windows.cend(); ++it)
            if (it.value())
                ids.push_back(EncodableValue(it.key()));
        result.success(ids);
    } else if (method == QLatin1String("getAllWindows")) {
        const auto entry = [](std::int64_t id, const QString &text) {
            return EncodableValue(
                EncodableMap{{EncodableValue("windowId"), EncodableValue(id)},
                             {EncodableValue("windowArgument"), EncodableValue(text)}});
        };
        EncodableList windows;
        if (g_plugins.contains(0))
            windows.push_back(entry(0, QString()));
        // QMap walks its keys in ascending order: with windows 1, 2 and 3 created, 2 closed since
        // and the plug-in on the main window, the answer lists 0, 1, 3.
        for (auto it = g_windows.cbegin(); it != g_windows.cend(); ++it)
            if (it.value())
                windows.push_back(entry(it.key(), it.value()->argument()));
        result.success(windows);
    } else if (method == QLatin1String("connectChannel")) {
        const QString name = argument(call, "name").toString();
        const EncodableValue target = argument(call, "windowId");
        // The type is tested and not the number, since 0 is a valid target. Whether the target
        // exists is left to each message.
        if (name.isEmpty() || target.type() != EncodableValue::Type::Int) {
            result.error(QStringLiteral("bad_arguments"),
                         QStringLiteral("connectChannel needs a channel name and a window id"));
            return;
        }
        if (target.toInt() == m_windowId) {
            result.error(QStringLiteral("bad_arguments"),
                         QStringLiteral("a window cannot connect a channel to itself"));
            return;
        }
        connectChannel(name, target.toInt());
        result.success();
    } else if (method == QLatin1String("createWindow")) {
        const std::int64_t id = ++g_lastId;
        auto *window = new SubWindow(id, argument(call, "arguments").toString());
        // Must come before the host's callback and the registration below: both can reach
        // registerWithRegistrar, which would give an unlisted window the id 0.
        g_windows.insert(id, window);
        QObject::connect(window, &QObject::destroyed, [id] { g_windows.remove(id); });
        if (g_windowCreated)
            g_windowCreated(window->engine());
        // The window's role is this plug-in's answer, so it must be there whatever the host
        // registered: without it the application could not tell the window from the main one.
        if (!g_plugins.contains(id))
            registerWithRegistrar(
                window->engine()->registrarForPlugin(QString::fromLatin1(kRegistrarName)));
        if (!argument(call, "hiddenAtLaunch").toBool()) {
            // As the main window: shown once there is something to show.
            QPointer<SubWindow> shown(window);
            // Set before the entry point runs, so that a first frame drawn during it still shows
            // the window. The window may also be deleted before any frame comes, hence the
            // QPointer.
            window->engine()->addNextFrameCallback([shown] {
                if (shown)
                    shown->show();
            });
        }
        if (g_entry) {
            // No arguments, yet the list keeps its closing null, as a C main would find it: argc
            // is 0 and argv[0] is null.
            const char *const argv[] = {nullptr};
            if (const int code = g_entry(window->engine(), 0, argv); code != 0) {
                appLog(QStringLiteral("[Varnoset] secondary window %1 did not start (code %2)")
                           .arg(id)
                           .arg(code));
                window->close();
                result.error(QStringLiteral("window_failed"),
                             QStringLiteral("the window did not start"));
                return;
            }
        }
        result.success(EncodableValue(id));
    } else if (method == QLatin1String("invokeMethod")) {
        const std::int64_t target = argument(call, "windowId").toInt();
        MultiWindowPlugin *receiver = g_plugins.value(target);
        // Looked up among the plug-ins and not the windows, so the main window can be a target
        // too, under id 0.
        if (!receiver) {
            result.error(QStringLiteral("no_window"),
                         QStringLiteral("there is no window %1").arg(target));
            return;
        }
        // Sent on the target's m_events, so the call arrives in that window's engine. The callback
        // keeps a copy of result, and the caller is answered only when the target replies.
        receiver->m_events.invokeMethod(
            argument(call, "method").toString(),
            EncodableMap{{EncodableValue("fromWindowId"), EncodableValue(m_windowId)},
                         {EncodableValue("arguments"), argument(call, "arguments")}},
            [result](const MethodResponse &response) {
                switch (response.status) {
                case MethodResponse::Status::Success:
                    result.success(response.value);
                    break;
                case MethodResponse::Status::Error:
                    result.error(response.errorCode, response.errorMessage,
                                 response.errorDetails);
                    break;
                case MethodResponse::Status::NotImplemented:
                    result.notImplemented();
                    break;
                }
            });
    } else if (method == QLatin1String("closeWindow") || method == QLatin1String("showWindow")) {
        // The main window is not in g_windows, so id 0 ends in "no_window" for closing and showing
        // alike.
        SubWindow *window = g_windows.value(argument(call, "windowId").toInt());
        if (!window) {
            result.error(QStringLiteral("no_window"), QStringLiteral("there is no such window"));
            return;
        }
        if (method == QLatin1String("closeWindow")) {
            // Closed for good, even while the window's application holds its close back (that
            // only hides it on a click of its own close button).
            window->hide();
            // Left to the event loop because the call may come from the very window being closed,
            // whose engine is still needed for the result sent below.
            window->deleteLater();
        } else {
            window->show();
            window->raise();
            window->activateWindow();
        }
        result.success();
    } else {
        result.notImplemented();
    }
}

// Id and argument are copied into the plug-in at this point and stay fixed for its life.
void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    // An engine that is not one of our secondary windows is the main window's.
    const SubWindow *window = windowFor(registrar->engine());
    registrar->addPlugin(std::make_unique<MultiWindowPlugin>(
        registrar->messenger(), window ? window->id() : 0,
        window ? window->argument() : QString()));
}

} // namespace plugins::multi_window
