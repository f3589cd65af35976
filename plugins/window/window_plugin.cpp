#include "plugins/window/window_plugin.h"

#include "toolkit/engine/engine.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <memory>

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

} // namespace

WindowPlugin::WindowPlugin(toolkit::engine::BinaryMessenger *messenger, WindowLookup window)
    : m_channel(messenger, QString::fromLatin1(kChannel)),
      m_events(messenger, QString::fromLatin1(kEventChannel)), m_lookup(std::move(window))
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
        if (now & Qt::WindowMinimized)
            sendEvent("minimize");
        else if (now & Qt::WindowMaximized)
            sendEvent("maximize");
        else if (before & (Qt::WindowMinimized | Qt::WindowMaximized))
            sendEvent("restore");
        break;
    }
    default:
        break;
    }
    return false;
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
    if (method == QLatin1String("waitUntilReadyToShow")) {
        const int width = intArgument(call, "minimumWidth", -1);
        const int height = intArgument(call, "minimumHeight", -1);
        if (width >= 0 && height >= 0)
            window->setMinimumSize(width, height);
        result.success();
    } else if (method == QLatin1String("show")) {
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        result.success();
    } else if (method == QLatin1String("hide")) {
        window->hide();
        result.success();
    } else if (method == QLatin1String("focus")) {
        if (window->isMinimized())
            window->showNormal();
        window->show();
        window->raise();
        window->activateWindow();
        result.success();
    } else if (method == QLatin1String("minimize")) {
        window->showMinimized();
        result.success();
    } else if (method == QLatin1String("maximize")) {
        window->showMaximized();
        result.success();
    } else if (method == QLatin1String("unmaximize") || method == QLatin1String("restore")) {
        window->showNormal();
        result.success();
    } else if (method == QLatin1String("isVisible")) {
        result.success(window->isVisible());
    } else if (method == QLatin1String("isMinimized")) {
        result.success(window->isMinimized());
    } else if (method == QLatin1String("isMaximized")) {
        result.success(window->isMaximized());
    } else if (method == QLatin1String("isFullScreen")) {
        result.success(window->isFullScreen());
    } else if (method == QLatin1String("startDragging")) {
        // The window system moves the window while the button that pressed stays down; a
        // platform that cannot (offscreen) leaves it where it is.
        if (QWindow *handle = window->windowHandle())
            handle->startSystemMove();
        result.success();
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
        window->setMinimumSize(std::max(0, intArgument(call, "width", 0)),
                               std::max(0, intArgument(call, "height", 0)));
        result.success();
    } else if (method == QLatin1String("setTitle")) {
        window->setWindowTitle(argument(call, "title").toString());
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
        [engine]() -> QWidget * { return engine ? engine->window() : nullptr; }));
}

} // namespace plugins::window
