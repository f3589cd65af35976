#include "app/core/platform/multi_window.h"

#include "plugins/multi_window/multi_window_channels.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/method_call_exception.h"

namespace platform {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodChannel;
using toolkit::engine::MethodResult;

namespace {

const EncodableValue &field(const EncodableValue &value, const char *key)
{
    static const EncodableValue none;
    if (value.type() != EncodableValue::Type::Map)
        return none;
    const EncodableMap &map = value.toMap();
    const auto found = map.find(EncodableValue(key));
    return found == map.end() ? none : found->second;
}

EncodableValue windowArguments(WindowId windowId)
{
    return EncodableMap{{EncodableValue("windowId"), EncodableValue(windowId)}};
}

QString messageOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const toolkit::engine::MethodCallException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QCoro::Task<> answer(std::shared_ptr<const MultiWindow::MessageHandler> handler, MethodCall call,
                     MethodResult result)
{
    std::exception_ptr failure;
    try {
        const EncodableValue arguments = field(call.arguments, "arguments");
        const WindowId from = field(call.arguments, "fromWindowId").toInt();
        QCoro::Task<EncodableValue> answering = (*handler)(call.method, arguments, from);
        const EncodableValue reply = co_await std::move(answering);
        result.success(reply);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    result.error(QStringLiteral("window_message"), messageOf(failure));
}

} // namespace

MultiWindow::MultiWindow(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(std::make_shared<MethodChannel>(
          messenger, QString::fromLatin1(plugins::multi_window::kChannel))),
      m_events(messenger, QString::fromLatin1(plugins::multi_window::kEventChannel))
{
}

MultiWindow::~MultiWindow() = default;

QCoro::Task<EncodableValue> MultiWindow::call(QString method, EncodableValue arguments) const
{
    // A copy: the call may end after this client went.
    const std::shared_ptr<MethodChannel> channel = m_channel;
    QCoro::Task<EncodableValue> asking = channel->invokeMethod(std::move(method),
                                                               std::move(arguments));
    const EncodableValue reply = co_await std::move(asking);
    co_return reply;
}

QCoro::Task<WindowDefinition> MultiWindow::windowDefinition() const
{
    const QString method = QStringLiteral("getWindowDefinition");
    const EncodableValue reply = co_await call(method);
    if (reply.isNull())
        throw std::runtime_error("Failed to get window definition");
    const EncodableValue &id = field(reply, "windowId");
    if (id.type() != EncodableValue::Type::Int)
        throw std::runtime_error("the window definition has no window id");
    WindowDefinition definition;
    definition.windowId = id.toInt();
    definition.argument = field(reply, "windowArgument").toString();
    co_return definition;
}

QCoro::Task<WindowId> MultiWindow::createWindow(QString argument, bool hiddenAtLaunch) const
{
    EncodableValue arguments =
        EncodableMap{{EncodableValue("arguments"), EncodableValue(std::move(argument))},
                     {EncodableValue("hiddenAtLaunch"), EncodableValue(hiddenAtLaunch)}};
    const QString method = QStringLiteral("createWindow");
    const EncodableValue reply = co_await call(method, std::move(arguments));
    if (reply.type() != EncodableValue::Type::Int)
        throw std::runtime_error("the new window has no id");
    co_return reply.toInt();
}

QCoro::Task<std::vector<WindowListEntry>> MultiWindow::allWindows() const
{
    const QString method = QStringLiteral("getAllWindows");
    const EncodableValue reply = co_await call(method);
    if (reply.type() != EncodableValue::Type::List)
        throw std::runtime_error("the window list is not a list");
    std::vector<WindowListEntry> windows;
    for (const EncodableValue &row : reply.toList()) {
        const EncodableValue &id = field(row, "windowId");
        if (id.type() != EncodableValue::Type::Int)
            continue;
        windows.push_back(WindowListEntry{id.toInt(), field(row, "windowArgument").toString()});
    }
    co_return windows;
}

QCoro::Task<EncodableValue> MultiWindow::invokeMethod(WindowId windowId, QString method,
                                                      EncodableValue arguments) const
{
    EncodableValue request =
        EncodableMap{{EncodableValue("windowId"), EncodableValue(windowId)},
                     {EncodableValue("method"), EncodableValue(std::move(method))},
                     {EncodableValue("arguments"), std::move(arguments)}};
    const QString invoke = QStringLiteral("invokeMethod");
    const EncodableValue reply = co_await call(invoke, std::move(request));
    co_return reply;
}

QCoro::Task<> MultiWindow::closeWindow(WindowId windowId) const
{
    const QString method = QStringLiteral("closeWindow");
    EncodableValue arguments = windowArguments(windowId);
    co_await call(method, std::move(arguments));
}

QCoro::Task<> MultiWindow::showWindow(WindowId windowId) const
{
    const QString method = QStringLiteral("showWindow");
    EncodableValue arguments = windowArguments(windowId);
    co_await call(method, std::move(arguments));
}

QCoro::Task<> MultiWindow::connectChannel(QString name, WindowId windowId) const
{
    EncodableValue arguments =
        EncodableMap{{EncodableValue("name"), EncodableValue(std::move(name))},
                     {EncodableValue("windowId"), EncodableValue(windowId)}};
    const QString method = QStringLiteral("connectChannel");
    co_await call(method, std::move(arguments));
}

void MultiWindow::setMessageHandler(MessageHandler handler)
{
    if (!handler) {
        m_events.setMethodCallHandler(nullptr);
        return;
    }
    auto shared = std::make_shared<const MessageHandler>(std::move(handler));
    m_events.setMethodCallHandler([shared](const MethodCall &call, MethodResult result) {
        toolkit::async::runDetached(answer(shared, call, std::move(result)),
                                    QStringLiteral("[MultiWindow] window message"));
    });
}

} // namespace platform
