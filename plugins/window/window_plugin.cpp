#include "plugins/window/window_plugin.h"

#include "toolkit/engine/engine.h"

#include <QCloseEvent>
#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <memory>
#include <utility>

namespace plugins::window {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

EncodableValue argument(const MethodCall &call, const char *key)
{
    const auto &map = call.arguments.toMap();
    const auto found = map.find(EncodableValue(key));
    return found == map.end() ? EncodableValue() : found->second;
}

// Whole numbers may arrive as doubles from the application's geometry code.
int intArgument(const MethodCall &call, const char *key, int fallback)
{
    const EncodableValue value = argument(call, key);
    if (value.type() == EncodableValue::Type::Int)
        return int(value.toInt());
    if (value.type() == EncodableValue::Type::Double)
        return int(value.toDouble());
    return fallback;
}

// The edge or corner a resize starts from, by the name the application sends.
Qt::Edges edgesNamed(const QString &name)
{
    static const std::pair<const char *, Qt::Edges> table[] = {
        {"top", Qt::TopEdge},
        {"bottom", Qt::BottomEdge},
        {"left", Qt::LeftEdge},
        {"right", Qt::RightEdge},
        {"topLeft", Qt::TopEdge | Qt::LeftEdge},
        {"topRight", Qt::TopEdge | Qt::RightEdge},
        {"bottomLeft", Qt::BottomEdge | Qt::LeftEdge},
        {"bottomRight", Qt::BottomEdge | Qt::RightEdge},
    };
    for (const auto &[text, edges] : table)
        if (name == QLatin1String(text))
            return edges;
    return {};
}

void showWindow(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
}

void focusWindow(QWidget *window)
{
    showWindow(window);
    window->raise();
    window->activateWindow();
}

} // namespace

WindowPlugin::WindowPlugin(toolkit::engine::BinaryMessenger *messenger, WindowLookup window,
                           toolkit::engine::Engine *engine)
    : m_channel(messenger, QString::fromLatin1(kChannel)),
      m_events(messenger, QString::fromLatin1(kEventChannel)), m_lookup(std::move(window)),
      m_engine(engine)
{
    m_channel.setMethodCallHandler(
        [this](const MethodCall &call, MethodResult result) { handle(call, std::move(result)); });
    target();
}

WindowPlugin::~WindowPlugin()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}

QWidget *WindowPlugin::target()
{
    QWidget *window = m_lookup ? m_lookup() : nullptr;
    if (window != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window;
        if (window)
            window->installEventFilter(this);
    }
    return window;
}

void WindowPlugin::sendEvent(const char *name)
{
    m_events.invokeMethod(QStringLiteral("onWindowEvent"),
                          EncodableMap{{EncodableValue("event"), EncodableValue(name)}},
                          [](const toolkit::engine::MethodResponse &) {});
}

bool WindowPlugin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        if (m_preventClose && !m_closing) {
            event->ignore();
            sendEvent("close");
            return true;
        }
        break;
    case QEvent::WindowActivate:
        sendEvent("focus");
        break;
    case QEvent::WindowDeactivate:
        sendEvent("blur");
        break;
    case QEvent::Move:
        sendEvent("move");
        break;
    case QEvent::Resize:
        sendEvent("resize");
        break;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates now = m_watched->windowState();
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        if (now & Qt::WindowMinimized) {
            sendEvent("minimize");
        } else if (now & Qt::WindowMaximized) {
            sendEvent("maximize");
        } else if (before & (Qt::WindowMinimized | Qt::WindowMaximized)) {
            if (before & Qt::WindowMaximized)
                sendEvent("unmaximize");
            sendEvent("restore");
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void WindowPlugin::setVisibility(QWidget *window, Wanted wanted)
{
    if (!m_engine || m_engine->hasDrawnFrame()) {
        if (wanted == Wanted::hidden)
            window->hide();
        else if (wanted == Wanted::focused)
            focusWindow(window);
        else
            showWindow(window);
        return;
    }
    // The last wish before the first frame is the one that counts.
    m_engine->takeOverFirstShow();
    m_wanted = wanted;
    if (wanted == Wanted::hidden) {
        window->hide();
        return;
    }
    if (m_waitingForFrame)
        return;
    m_waitingForFrame = true;
    QPointer<WindowPlugin> self(this);
    m_engine->addNextFrameCallback([self] {
        if (self)
            self->applyWanted();
    });
    m_engine->scheduleFrame();
}

void WindowPlugin::applyWanted()
{
    m_waitingForFrame = false;
    const Wanted wanted = std::exchange(m_wanted, Wanted::none);
    QWidget *window = target();
    if (!window)
        return;
    if (wanted == Wanted::focused)
        focusWindow(window);
    else if (wanted == Wanted::shown)
        showWindow(window);
}

void WindowPlugin::setState(QWidget *window, Qt::WindowStates state)
{
    // A hidden window keeps the state for its next show; a visible one changes at once.
    window->setWindowState(state);
}

void WindowPlugin::applyWindowFlags(QWidget *window)
{
    const Qt::WindowFlags managed = Qt::FramelessWindowHint | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags = (window->windowFlags() & ~managed) | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
    if (m_hiddenTitleBar)
        flags |= Qt::FramelessWindowHint;
    if (m_maximizable)
        flags |= Qt::WindowMaximizeButtonHint;
    if (m_closable)
        flags |= Qt::WindowCloseButtonHint;
    // Without the customise hint the window system shows every button.
    if (!m_maximizable || !m_closable)
        flags |= Qt::CustomizeWindowHint;
    const Qt::WindowFlags decided = Qt::FramelessWindowHint | Qt::CustomizeWindowHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    if ((window->windowFlags() & decided) == (flags & decided))
        return;
    // Changing the flags hides the window; put it back as it was.
    const bool visible = window->isVisible();
    window->setWindowFlags(flags);
    if (visible)
        window->show();
}

void WindowPlugin::applySizeLimits(QWidget *window)
{
    if (m_resizable) {
        window->setMinimumSize(m_minimumSize);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        window->setFixedSize(window->size());
    }
}

void WindowPlugin::center(QWidget *window)
{
    // The screen the window is on, else the primary one.
    QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void WindowPlugin::applyOptions(QWidget *window, const MethodCall &call)
{
    const EncodableValue title = argument(call, "title");
    if (title.type() == EncodableValue::Type::String)
        window->setWindowTitle(title.toString());
    const EncodableValue background = argument(call, "backgroundColor");
    if (background.type() == EncodableValue::Type::Int) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(QRgb(background.toInt())));
        window->setPalette(palette);
    }
    if (argument(call, "titleBarStyle").toString() == QLatin1String("hidden")) {
        m_hiddenTitleBar = true;
        applyWindowFlags(window);
    }
    const int minimumWidth = intArgument(call, "minimumWidth", -1);
    const int minimumHeight = intArgument(call, "minimumHeight", -1);
    if (minimumWidth >= 0 && minimumHeight >= 0) {
        m_minimumSize = QSize(minimumWidth, minimumHeight);
        applySizeLimits(window);
    }
    const int width = intArgument(call, "width", -1);
    const int height = intArgument(call, "height", -1);
    if (width > 0 && height > 0)
        window->resize(width, height);
    if (argument(call, "center").toBool())
        center(window);
}

void WindowPlugin::handle(const MethodCall &call, MethodResult result)
{
    const QString &method = call.method;
    if (method == QLatin1String("ensureInitialized")) {
        result.success();
        return;
    }
    QWidget *window = target();
    if (!window) {
        result.error(QStringLiteral("no_window"), QStringLiteral("this engine has no window"));
        return;
    }
    const Qt::WindowStates state = window->windowState();
    if (method == QLatin1String("waitUntilReadyToShow")) {
        // The window exists from the start: ready at once. Its show waits for the first frame.
        applyOptions(window, call);
        result.success();
    } else if (method == QLatin1String("show")) {
        setVisibility(window, Wanted::shown);
        result.success();
    } else if (method == QLatin1String("hide")) {
        setVisibility(window, Wanted::hidden);
        result.success();
    } else if (method == QLatin1String("focus")) {
        setVisibility(window, Wanted::focused);
        result.success();
    } else if (method == QLatin1String("minimize")) {
        setState(window, (state & ~Qt::WindowActive) | Qt::WindowMinimized);
        result.success();
    } else if (method == QLatin1String("maximize")) {
        setState(window, (state & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
        result.success();
    } else if (method == QLatin1String("unmaximize")) {
        setState(window, state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        result.success();
    } else if (method == QLatin1String("restore")) {
        // From minimised back to what it was (maximised stays so), else to the normal size.
        setState(window, state & Qt::WindowMinimized ? state & ~Qt::WindowMinimized
                                                     : state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        result.success();
    } else if (method == QLatin1String("center")) {
        center(window);
        result.success();
    } else if (method == QLatin1String("isVisible")) {
        result.success(window->isVisible());
    } else if (method == QLatin1String("isMinimized")) {
        result.success(window->isMinimized());
    } else if (method == QLatin1String("isMaximized")) {
        result.success(window->isMaximized());
    } else if (method == QLatin1String("isFullScreen")) {
        result.success(window->isFullScreen());
    } else if (method == QLatin1String("isFocused")) {
        result.success(window->isActiveWindow());
    } else if (method == QLatin1String("getBounds")) {
        const QRect frame = window->geometry();
        result.success(EncodableMap{{EncodableValue("x"), EncodableValue(frame.x())},
                                    {EncodableValue("y"), EncodableValue(frame.y())},
                                    {EncodableValue("width"), EncodableValue(frame.width())},
                                    {EncodableValue("height"), EncodableValue(frame.height())}});
    } else if (method == QLatin1String("setBounds")) {
        const QRect now = window->geometry();
        const int width = intArgument(call, "width", now.width());
        const int height = intArgument(call, "height", now.height());
        if (width <= 0 || height <= 0) {
            result.error(QStringLiteral("bad_arguments"),
                         QStringLiteral("width and height must be positive"));
            return;
        }
        window->setGeometry(intArgument(call, "x", now.x()), intArgument(call, "y", now.y()),
                            width, height);
        result.success();
    } else if (method == QLatin1String("setMinimumSize")) {
        m_minimumSize = QSize(std::max(0, intArgument(call, "width", 0)),
                              std::max(0, intArgument(call, "height", 0)));
        applySizeLimits(window);
        result.success();
    } else if (method == QLatin1String("setTitle")) {
        window->setWindowTitle(argument(call, "title").toString());
        result.success();
    } else if (method == QLatin1String("setTitleBarStyle")) {
        const QString style = argument(call, "style").toString();
        if (style != QLatin1String("hidden") && style != QLatin1String("normal")) {
            result.error(QStringLiteral("bad_arguments"),
                         QStringLiteral("title bar style must be \"hidden\" or \"normal\""));
            return;
        }
        m_hiddenTitleBar = style == QLatin1String("hidden");
        applyWindowFlags(window);
        result.success();
    } else if (method == QLatin1String("setResizable")) {
        m_resizable = argument(call, "value").toBool();
        applySizeLimits(window);
        result.success();
    } else if (method == QLatin1String("setMaximizable")) {
        m_maximizable = argument(call, "value").toBool();
        applyWindowFlags(window);
        result.success();
    } else if (method == QLatin1String("setClosable")) {
        m_closable = argument(call, "value").toBool();
        applyWindowFlags(window);
        result.success();
    } else if (method == QLatin1String("setAlwaysOnTop")) {
        const bool visible = window->isVisible();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, argument(call, "value").toBool());
        // Changing a flag hides the window; put it back as it was.
        if (visible)
            window->show();
        result.success();
    } else if (method == QLatin1String("setPreventClose")) {
        m_preventClose = argument(call, "value").toBool();
        result.success();
    } else if (method == QLatin1String("isPreventClose")) {
        result.success(m_preventClose);
    } else if (method == QLatin1String("startDragging")) {
        // False when the window system will not move the window (no such support, or the
        // pointer is not held): the caller then moves it itself.
        QWindow *handle = window->windowHandle();
        result.success(handle && handle->startSystemMove());
    } else if (method == QLatin1String("startResizing")) {
        const Qt::Edges edges = edgesNamed(argument(call, "edge").toString());
        if (!edges) {
            result.error(QStringLiteral("bad_arguments"), QStringLiteral("unknown edge"));
            return;
        }
        QWindow *handle = window->windowHandle();
        result.success(m_resizable && handle && handle->startSystemResize(edges));
    } else if (method == QLatin1String("close")) {
        // A prevented close becomes a "close" event, as a click on the title bar would.
        window->close();
        result.success();
    } else if (method == QLatin1String("destroy")) {
        m_closing = true;
        window->close();
        m_closing = false;
        result.success();
    } else {
        result.notImplemented();
    }
}

void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    toolkit::engine::Engine *engine = registrar->engine();
    registrar->addPlugin(std::make_unique<WindowPlugin>(
        registrar->messenger(),
        [engine]() -> QWidget * { return engine ? engine->window() : nullptr; }, engine));
}

} // namespace plugins::window
