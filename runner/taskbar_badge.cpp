/*
 * Shows a task count in three places: the dock's launcher entry over D-Bus, the window icon and
 * the tray icon. A "setBadge" call arrives on the channel made by attach(), its count is extracted
 * leniently, and setBadge() sends it to the dock before painting the icons. The last count is
 * remembered so that the destructor can withdraw it. The painting and message-building helpers
 * work from their arguments alone.
 */
#include "runner/taskbar_badge.h"

#include "plugins/tray/tray_plugin.h"
#include "toolkit/log/log.h"

#include <QDBusConnection>
#include <QFont>
#include <QPainter>
#include <QVariantMap>

namespace runner {

using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

constexpr char kLauncherEntryPath[] = "/com/canonical/unity/launcherentry/varnoset";
constexpr char kLauncherEntryInterface[] = "com.canonical.Unity.LauncherEntry";
// Docks match an update to a launcher by this desktop file name, so it has to equal the installed
// one.
constexpr char kDesktopEntryUri[] = "application://varnoset.desktop";
constexpr int kIconSize = 64;

} // namespace

TaskbarBadge::TaskbarBadge(QWidget *window) : m_window(window)
{
    // Each badge is painted onto this saved icon, never onto an already badged one, so badges do
    // not pile up.
    if (window)
        m_baseIcon = window->windowIcon();
}

TaskbarBadge::~TaskbarBadge()
{
    // The channel goes first, so no further call can set a count during the clean-up.
    detach();
    // Docks keep a count until told otherwise.
    if (m_lastCount > 0)
        sendLauncherEntry(0);
    clear();
}

void TaskbarBadge::attach(toolkit::engine::BinaryMessenger *messenger)
{
    m_channel = std::make_unique<toolkit::engine::MethodChannel>(
        messenger, QString::fromLatin1(kBadgeChannel));
    m_channel->setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        handleBadgeCall(call, std::move(result));
    });
}

void TaskbarBadge::detach()
{
    m_channel.reset();
}

void TaskbarBadge::handleBadgeCall(const MethodCall &call, MethodResult result)
{
    if (call.method != QLatin1String("setBadge")) {
        result.notImplemented();
        return;
    }
    // An error makes the sender try the next count again rather than take it as shown.
    if (setBadge(countFromArguments(call.arguments)))
        result.success();
    else
        result.error(QStringLiteral("launcher_entry_failed"), QStringLiteral("The dock's count could not be sent"));
}

// Anything but a map with an integer "count" reads as 0, which removes the badge instead of
// failing the call.
std::int32_t TaskbarBadge::countFromArguments(const EncodableValue &arguments)
{
    if (arguments.type() != EncodableValue::Type::Map)
        return 0;
    const auto &map = arguments.toMap();
    const auto found = map.find(EncodableValue("count"));
    if (found == map.end() || found->second.type() != EncodableValue::Type::Int)
        return 0;
    // Keeps the low 32 bits of a wider value: 4294967295 would become -1, which setBadge() treats
    // as no badge.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(found->second.toInt()));
}

QString TaskbarBadge::badgeText(std::int32_t count)
{
    // 9 gives "9", 10 gives "9+"; longer text would not fit the disc.
    return count >= 10 ? QStringLiteral("9+") : QString::number(count);
}

QImage TaskbarBadge::makeBadgeImage(const QString &text, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The drawing below is laid out in kBadgeSize units; scaling the painter keeps the proportions
    // at any size and redraws the shapes sharply instead of stretching pixels.
    painter.scale(size / double(kBadgeSize), size / double(kBadgeSize));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBadgeColor));
    painter.drawEllipse(QRectF(0, 0, 15, 15));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, kBadgeSize, kBadgeSize), Qt::AlignCenter, text);
    painter.end();
    return image;
}

QIcon TaskbarBadge::badgedIcon(const QIcon &base, const QImage &badge)
{
    QImage canvas(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    if (!base.isNull())
        base.paint(&painter, QRect(0, 0, kIconSize, kIconSize));
    // The badge covers the lower right quarter, as an overlay does on a taskbar button.
    const int badgeSize = kIconSize / 2;
    // With a 64-pixel canvas the badge lands at (32, 32) and measures 32 by 32; drawImage() scales
    // an image of any other size to fit.
    painter.drawImage(QRect(kIconSize - badgeSize, kIconSize - badgeSize, badgeSize, badgeSize),
                      badge);
    // Painting must be finished before the canvas is converted to a pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(canvas));
}

QDBusMessage TaskbarBadge::launcherEntryUpdate(std::int32_t count)
{
    QDBusMessage message = QDBusMessage::createSignal(QString::fromLatin1(kLauncherEntryPath),
                                                      QString::fromLatin1(kLauncherEntryInterface),
                                                      QStringLiteral("Update"));
    QVariantMap properties;
    // The launcher entry protocol carries the count as a 64-bit integer. 3 gives count 3 and
    // visible; 0 or -2 gives count 0 and hidden.
    properties.insert(QStringLiteral("count"), qint64(count > 0 ? count : 0));
    properties.insert(QStringLiteral("count-visible"), count > 0);
    message << QString::fromLatin1(kDesktopEntryUri) << properties;
    return message;
}

bool TaskbarBadge::sendLauncherEntry(std::int32_t count)
{
    bool sent = true;
    // A sender set in m_send replaces the session bus entirely, and its result counts as the
    // outcome.
    if (m_send) {
        sent = m_send(launcherEntryUpdate(count));
    } else {
        // No session bus (a bare desktop, tests): the icon alone carries the badge.
        QDBusConnection bus = QDBusConnection::sessionBus();
        // True from send() means the message was queued, not that a dock has read it. A missing
        // bus counts as success, so the caller is not told to retry.
        sent = !bus.isConnected() || bus.send(launcherEntryUpdate(count));
    }
    if (!sent)
        appLog(QStringLiteral("[Varnoset] launcher entry update failed"));
    return sent;
}

bool TaskbarBadge::setBadge(std::int32_t count)
{
    // Stored before sending, so the destructor withdraws the count even if this send reports a
    // failure.
    m_lastCount = count;
    const bool sent = sendLauncherEntry(count);
    // Without a window only the launcher entry is updated.
    if (!m_window)
        return sent;
    if (count <= 0) {
        clear();
        return sent;
    }
    // The window and the tray get separately drawn images, the tray's at 64 pixels. For 12 both
    // read "9+", while the accessible description keeps the full number: "12 tasks due".
    m_overlay = makeBadgeImage(badgeText(count));
    plugins::tray::setTrayBadge(makeBadgeImage(badgeText(count), 64));
    m_description = QString::number(count) + QStringLiteral(" tasks due");
    m_window->setWindowIcon(badgedIcon(m_baseIcon, m_overlay));
    m_window->setAccessibleDescription(m_description);
    return sent;
}

// Resets the icons and texts but not the launcher entry; both callers deal with that themselves
// before coming here. The tray badge is removed even when there is no window.
void TaskbarBadge::clear()
{
    m_overlay = QImage();
    plugins::tray::setTrayBadge(QImage());
    m_description.clear();
    if (!m_window)
        return;
    m_window->setWindowIcon(m_baseIcon);
    m_window->setAccessibleDescription(QString());
}

} // namespace runner
