/*
 * Drives the window plug-in over two method channels: one carries commands and queries out, the
 * other brings window events in. Public methods build an argument map and reach the plug-in
 * through call(), many of them by way of send, flag or setFlag. An incoming event is matched by
 * name and handed to the listeners through dispatch. Clients are kept in a process-wide map by
 * messenger, and a second set holds the addresses of existing clients for isLive. Nothing here
 * takes a lock, so the map, the set and the listener list depend on being used from one thread.
 */
#include "app/core/platform/window_manager.h"

#include "plugins/window/window_channels.h"
#include "toolkit/async/detached.h"

#include <QHash>
#include <QSet>
#include <QObject>

#include <algorithm>

namespace platform {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

// The map holds bare pointers and deletes nothing itself; the handler that of() connects to the
// messenger's destruction takes the entry out and deletes the client.
QHash<toolkit::engine::BinaryMessenger *, WindowManager *> &clients()
{
    static QHash<toolkit::engine::BinaryMessenger *, WindowManager *> map;
    return map;
}

// Filled by the constructor and emptied by the destructor, so it also covers a client that was
// constructed directly and is not in clients().
QSet<const WindowManager *> &liveClients()
{
    static QSet<const WindowManager *> live;
    return live;
}

// Wraps one argument as a map with a single entry: value("title", v) gives {"title": v}.
EncodableValue value(const char *key, EncodableValue v)
{
    return EncodableMap{{EncodableValue(key), std::move(v)}};
}

// Takes both integers and doubles, so 800 and 800.0 read the same. A missing key or a value of
// another type gives 0, which the caller cannot tell from a real 0.
double number(const EncodableMap &map, const char *key)
{
    const auto found = map.find(EncodableValue(key));
    if (found == map.end())
        return 0;
    if (found->second.type() == EncodableValue::Type::Int)
        return double(found->second.toInt());
    if (found->second.type() == EncodableValue::Type::Double)
        return found->second.toDouble();
    return 0;
}

} // namespace

// These texts go to the plug-in as they stand. The switch has no default, which lets the compiler
// warn when a new edge is not handled; a value outside the enum gives a null string.
QString resizeEdgeName(ResizeEdge edge)
{
    switch (edge) {
    case ResizeEdge::top: return QStringLiteral("top");
    case ResizeEdge::bottom: return QStringLiteral("bottom");
    case ResizeEdge::left: return QStringLiteral("left");
    case ResizeEdge::right: return QStringLiteral("right");
    case ResizeEdge::topLeft: return QStringLiteral("topLeft");
    case ResizeEdge::topRight: return QStringLiteral("topRight");
    case ResizeEdge::bottomLeft: return QStringLiteral("bottomLeft");
    case ResizeEdge::bottomRight: return QStringLiteral("bottomRight");
    }
    return {};
}

// The match is exact and case-sensitive: "close" gives WindowEvent::close, "Close" gives nullopt.
// The event handler drops a nullopt without telling any listener.
std::optional<WindowEvent> windowEventFromName(const QString &name)
{
    static const std::pair<const char *, WindowEvent> table[] = {
        {"close", WindowEvent::close},       {"focus", WindowEvent::focus},
        {"blur", WindowEvent::blur},         {"move", WindowEvent::move},
        {"resize", WindowEvent::resize},     {"minimize", WindowEvent::minimize},
        {"maximize", WindowEvent::maximize}, {"unmaximize", WindowEvent::unmaximize},
        {"restore", WindowEvent::restore},
    };
    for (const auto &[text, event] : table)
        if (name == QLatin1String(text))
            return event;
    return std::nullopt;
}

WindowManager &WindowManager::of(toolkit::engine::BinaryMessenger *messenger)
{
    // operator[] inserts a null pointer for a messenger not seen before, and the assignment below
    // fills that slot through the reference. Anything that inserts into clients() in between could
    // rehash the map and leave the reference dangling.
    WindowManager *&client = clients()[messenger];
    if (!client) {
        client = new WindowManager(messenger);
        // take() removes the entry before the client is deleted, so a later messenger at the same
        // address gets a client of its own instead of a dangling pointer.
        QObject::connect(messenger, &QObject::destroyed, [messenger] {
            delete clients().take(messenger);
        });
    }
    return *client;
}

WindowManager::WindowManager(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::window::kChannel)),
      m_events(messenger, QString::fromLatin1(plugins::window::kEventChannel))
{
    liveClients().insert(this);
    m_events.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        // Anything other than an event report is answered as not implemented, so each path through
        // the handler gives one reply.
        if (call.method != QLatin1String("onWindowEvent")) {
            result.notImplemented();
            return;
        }
        const auto &map = call.arguments.toMap();
        const auto found = map.find(EncodableValue("event"));
        // The reply goes out before the listeners run, so the plug-in's answer does not depend on
        // what they do. A call without an "event" entry, or with an unknown name, is also answered
        // with success and then ignored.
        result.success();
        if (found != map.end())
            if (const auto event = windowEventFromName(found->second.toString()))
                dispatch(*event);
    });
}

WindowManager::~WindowManager()
{
    liveClients().remove(this);
}

bool WindowManager::isLive(const WindowManager *client)
{
    // Only the address is looked up and the pointer is not dereferenced, which is why a pointer to
    // a deleted client may be passed. Null gives false.
    return client && liveClients().contains(client);
}

void WindowManager::dispatch(WindowEvent event)
{
    // A listener may remove itself or others while being told.
    const auto listeners = m_listeners;
    // The loop walks the copy but asks the real list before each call. With listeners 1, 2 and 3,
    // if 1 removes 2, then 2 is skipped and 3 is still told. A listener added meanwhile is not in
    // the copy and first hears the next event.
    for (const auto &[id, listener] : listeners)
        if (hasListener(id))
            listener(event);
}

// Ids count up from 1 and a removed id is not handed out again, so a stale id cannot remove
// somebody else's listener. Appending keeps the order in which listeners are told.
int WindowManager::addListener(Listener listener)
{
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

// An unknown or already removed id changes nothing. Calling this from inside a listener is allowed
// because dispatch walks its own copy.
void WindowManager::removeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

bool WindowManager::hasListener(int id) const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [id](const auto &entry) { return entry.first == id; });
}

// The single way out to the plug-in. Method and arguments are taken by value so that they live in
// the coroutine frame and outlast the caller's variables while the reply is awaited.
QCoro::Task<EncodableValue> WindowManager::call(QString method, EncodableValue arguments)
{
    co_return co_await m_channel.invokeMethod(std::move(method), std::move(arguments));
}

// For commands whose reply carries nothing of use: the reply is dropped, but an exception from the
// call still reaches whoever awaits the task.
QCoro::Task<> WindowManager::send(const char *method)
{
    QString name = QString::fromLatin1(method);
    co_await call(std::move(name));
}

QCoro::Task<bool> WindowManager::flag(QString method)
{
    const EncodableValue reply = co_await call(std::move(method));
    co_return reply.toBool();
}

// Sends {"value": on}, the argument form shared by the on/off setters below.
QCoro::Task<> WindowManager::setFlag(QString method, bool on)
{
    EncodableValue arguments = value("value", EncodableValue(on));
    co_await call(std::move(method), std::move(arguments));
}

QCoro::Task<> WindowManager::ensureInitialized()
{
    return send("ensureInitialized");
}

QCoro::Task<> WindowManager::waitUntilReadyToShow(WindowOptions options,
                                                  std::function<QCoro::Task<>()> onReady)
{
    // Only what is set goes into the map: a size of 800 by 600 with center on gives width, height
    // and center, and nothing else. A false center or hiddenTitleBar is left out, not sent as
    // false.
    EncodableMap arguments;
    if (options.size) {
        arguments[EncodableValue("width")] = EncodableValue(options.size->width());
        arguments[EncodableValue("height")] = EncodableValue(options.size->height());
    }
    if (options.minimumSize) {
        arguments[EncodableValue("minimumWidth")] = EncodableValue(options.minimumSize->width());
        arguments[EncodableValue("minimumHeight")] = EncodableValue(options.minimumSize->height());
    }
    if (options.center)
        arguments[EncodableValue("center")] = EncodableValue(true);
    // rgba() is an unsigned 32-bit value with alpha in the top byte. Widening it to 64 bits keeps
    // it positive: opaque white goes out as 4294967295, not as -1.
    if (options.backgroundColor)
        arguments[EncodableValue("backgroundColor")] =
            EncodableValue(std::int64_t(options.backgroundColor->rgba()));
    if (options.title)
        arguments[EncodableValue("title")] = EncodableValue(*options.title);
    if (options.hiddenTitleBar)
        arguments[EncodableValue("titleBarStyle")] = EncodableValue("hidden");
    EncodableValue encoded(std::move(arguments));
    QString method = QStringLiteral("waitUntilReadyToShow");
    co_await call(std::move(method), std::move(encoded));
    // Reached only after the plug-in has replied; if the call throws, onReady does not run. It is
    // started detached, so this task ends without waiting for it, and an empty onReady is skipped.
    if (onReady)
        toolkit::async::runDetached(onReady(), QStringLiteral("[WindowManager] ready to show"));
}

// These commands return send's task directly and are not coroutines themselves. The text is the
// method name the plug-in is asked for, so it must stay the same even if the C++ name changes.
QCoro::Task<> WindowManager::show() { return send("show"); }
QCoro::Task<> WindowManager::hide() { return send("hide"); }
QCoro::Task<> WindowManager::focus() { return send("focus"); }
QCoro::Task<> WindowManager::close() { return send("close"); }
QCoro::Task<> WindowManager::destroy() { return send("destroy"); }
QCoro::Task<> WindowManager::minimize() { return send("minimize"); }
QCoro::Task<> WindowManager::maximize() { return send("maximize"); }
QCoro::Task<> WindowManager::unmaximize() { return send("unmaximize"); }
QCoro::Task<> WindowManager::restore() { return send("restore"); }
QCoro::Task<> WindowManager::center() { return send("center"); }

// No window state is kept here: each query asks the plug-in again, and the answer may be out of
// date once the caller has awaited something else.
QCoro::Task<bool> WindowManager::isVisible() { return flag(QStringLiteral("isVisible")); }
QCoro::Task<bool> WindowManager::isMinimized() { return flag(QStringLiteral("isMinimized")); }
QCoro::Task<bool> WindowManager::isMaximized() { return flag(QStringLiteral("isMaximized")); }
QCoro::Task<bool> WindowManager::isFullScreen() { return flag(QStringLiteral("isFullScreen")); }
QCoro::Task<bool> WindowManager::isFocused() { return flag(QStringLiteral("isFocused")); }
QCoro::Task<bool> WindowManager::isPreventClose() { return flag(QStringLiteral("isPreventClose")); }

QCoro::Task<QRectF> WindowManager::getBounds()
{
    QString method = QStringLiteral("getBounds");
    const EncodableValue reply = co_await call(std::move(method));
    // The reply is a named local because the map may refer into it while the four numbers are
    // read. A member that is absent reads as 0.
    const EncodableMap &map = reply.toMap();
    co_return QRectF(number(map, "x"), number(map, "y"), number(map, "width"),
                     number(map, "height"));
}

// Shares the plug-in's setBounds with setPosition: this one sends only width and height, the other
// only x and y. Both count on absent keys leaving that half of the bounds as it is.
QCoro::Task<> WindowManager::setSize(QSizeF size)
{
    EncodableValue arguments = EncodableMap{{EncodableValue("width"), EncodableValue(size.width())},
                                            {EncodableValue("height"), EncodableValue(size.height())}};
    QString method = QStringLiteral("setBounds");
    co_await call(std::move(method), std::move(arguments));
}

QCoro::Task<> WindowManager::setPosition(QPointF topLeft)
{
    EncodableValue arguments = EncodableMap{{EncodableValue("x"), EncodableValue(topLeft.x())},
                                            {EncodableValue("y"), EncodableValue(topLeft.y())}};
    QString method = QStringLiteral("setBounds");
    co_await call(std::move(method), std::move(arguments));
}

// The keys are plain "width" and "height" here, whereas waitUntilReadyToShow sends the same limits
// as "minimumWidth" and "minimumHeight".
QCoro::Task<> WindowManager::setMinimumSize(QSizeF size)
{
    EncodableValue arguments = EncodableMap{{EncodableValue("width"), EncodableValue(size.width())},
                                            {EncodableValue("height"), EncodableValue(size.height())}};
    QString method = QStringLiteral("setMinimumSize");
    co_await call(std::move(method), std::move(arguments));
}

QCoro::Task<> WindowManager::setTitle(QString title)
{
    EncodableValue arguments = value("title", EncodableValue(title));
    QString method = QStringLiteral("setTitle");
    co_await call(std::move(method), std::move(arguments));
}

// The key is "style" here but "titleBarStyle" in waitUntilReadyToShow. False sends "normal", so
// this call can also bring the title bar back.
QCoro::Task<> WindowManager::setTitleBarHidden(bool hidden)
{
    EncodableValue arguments =
        value("style", EncodableValue(hidden ? "hidden" : "normal"));
    QString method = QStringLiteral("setTitleBarStyle");
    co_await call(std::move(method), std::move(arguments));
}

QCoro::Task<> WindowManager::setResizable(bool on) { return setFlag(QStringLiteral("setResizable"), on); }
QCoro::Task<> WindowManager::setMaximizable(bool on) { return setFlag(QStringLiteral("setMaximizable"), on); }
QCoro::Task<> WindowManager::setClosable(bool on) { return setFlag(QStringLiteral("setClosable"), on); }
QCoro::Task<> WindowManager::setAlwaysOnTop(bool on) { return setFlag(QStringLiteral("setAlwaysOnTop"), on); }
QCoro::Task<> WindowManager::setPreventClose(bool on) { return setFlag(QStringLiteral("setPreventClose"), on); }

// Awaits the answering variant and drops its result; a Task<bool> cannot simply be returned as a
// Task<>.
QCoro::Task<> WindowManager::startDragging() { co_await tryStartDragging(); }

QCoro::Task<> WindowManager::startResizing(ResizeEdge edge) { co_await tryStartResizing(edge); }

QCoro::Task<bool> WindowManager::tryStartDragging()
{
    QString method = QStringLiteral("startDragging");
    const EncodableValue reply = co_await call(std::move(method));
    co_return reply.toBool();
}

QCoro::Task<bool> WindowManager::tryStartResizing(ResizeEdge edge)
{
    QString method = QStringLiteral("startResizing");
    // The edge travels as its name, so topLeft is sent as {"edge": "topLeft"}.
    EncodableValue arguments = value("edge", EncodableValue(resizeEdgeName(edge)));
    const EncodableValue reply = co_await call(std::move(method), std::move(arguments));
    co_return reply.toBool();
}

} // namespace platform
