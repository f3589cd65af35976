#pragma once
// The application's side of the window-management plug-in: one client per engine, since the
// plug-in answers for that engine's own top-level window and sends its events there.

#include "toolkit/async/lifetime.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"

#include <QColor>
#include <QCoroTask>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// unmaximize: the window left the maximised state for the normal one (a restore follows);
// restore: it left the minimised or the maximised state.
enum class WindowEvent { close, focus, blur, move, resize, minimize, maximize, unmaximize, restore };

// Applied by waitUntilReadyToShow before the window is first shown; unset fields stay as the
// platform has them.
struct WindowOptions {
    std::optional<QSizeF> size;
    std::optional<QSizeF> minimumSize;
    bool center = false;
    std::optional<QColor> backgroundColor;
    std::optional<QString> title;
    // The system title bar is hidden; the application draws its own.
    bool hiddenTitleBar = false;
};

// Which edge or corner a resize drag starts from.
enum class ResizeEdge { top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight };

class WindowManager final {
public:
    using Listener = std::function<void(WindowEvent)>;

    // The client of the engine that owns `messenger`; made at first use, gone with the messenger.
    [[nodiscard]] static WindowManager &of(toolkit::engine::BinaryMessenger *messenger);

    explicit WindowManager(toolkit::engine::BinaryMessenger *messenger);
    ~WindowManager();
    // Whether `client` still exists: a client goes with its engine, and whoever kept a pointer
    // past that (a timer of the process's window listener) must not call it.
    [[nodiscard]] static bool isLive(const WindowManager *client);
    // Dead once this client is gone: work that calls it again after a co_await takes it first.
    [[nodiscard]] toolkit::async::Lifetime::Guard lifetime() const { return m_lifetime.guard(); }
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    QCoro::Task<> ensureInitialized();
    // Applies the options, then runs onReady (not awaited by the caller) once the window can
    // be shown.
    QCoro::Task<> waitUntilReadyToShow(WindowOptions options, std::function<QCoro::Task<>()> onReady);

    QCoro::Task<> show();
    QCoro::Task<> hide();
    QCoro::Task<> focus();
    QCoro::Task<> close();
    // Closes even while closing is prevented.
    QCoro::Task<> destroy();
    QCoro::Task<> minimize();
    QCoro::Task<> maximize();
    QCoro::Task<> unmaximize();
    QCoro::Task<> restore();
    QCoro::Task<> center();

    QCoro::Task<bool> isVisible();
    QCoro::Task<bool> isMinimized();
    QCoro::Task<bool> isMaximized();
    QCoro::Task<bool> isFullScreen();
    QCoro::Task<bool> isFocused();
    QCoro::Task<bool> isPreventClose();

    // Left, top, width and height of the window in logical pixels.
    QCoro::Task<QRectF> getBounds();
    QCoro::Task<> setSize(QSizeF size);
    QCoro::Task<> setPosition(QPointF topLeft);
    QCoro::Task<> setMinimumSize(QSizeF size);
    QCoro::Task<> setTitle(QString title);
    QCoro::Task<> setTitleBarHidden(bool hidden);
    QCoro::Task<> setResizable(bool value);
    QCoro::Task<> setMaximizable(bool value);
    QCoro::Task<> setClosable(bool value);
    QCoro::Task<> setAlwaysOnTop(bool value);
    QCoro::Task<> setPreventClose(bool value);
    // Hands a press on the application's own title bar or window edge to the window system.
    QCoro::Task<> startDragging();
    QCoro::Task<> startResizing(ResizeEdge edge);
    // The same, answering whether the window system took the move or resize; when it did not,
    // the caller moves or resizes the window itself.
    QCoro::Task<bool> tryStartDragging();
    QCoro::Task<bool> tryStartResizing(ResizeEdge edge);

    // Returns an id for removeListener. Listeners are told on the UI thread, in the order added.
    int addListener(Listener listener);
    void removeListener(int id);
    [[nodiscard]] bool hasListener(int id) const;

private:
    QCoro::Task<toolkit::engine::EncodableValue> call(QString method,
                                                      toolkit::engine::EncodableValue arguments = {});
    QCoro::Task<> send(const char *method);
    QCoro::Task<bool> flag(QString method);
    QCoro::Task<> setFlag(QString method, bool value);
    void dispatch(WindowEvent event);

    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
    toolkit::async::Lifetime m_lifetime;
};

[[nodiscard]] QString resizeEdgeName(ResizeEdge edge);
[[nodiscard]] std::optional<WindowEvent> windowEventFromName(const QString &name);

} // namespace platform
