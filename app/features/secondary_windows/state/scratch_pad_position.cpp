/*
 * Computes the scratch pad's rectangle from the window size and an optional offset, and keeps that
 * offset in the shared preferences. A new offset enters through move, which publishes it at once
 * and restarts a one-shot timer whose timeout writes it through save. On the next start build
 * reads it back as the first state. Neither move nor save clamps, so the limits are applied when
 * the rectangle is computed.
 */
#include "app/features/secondary_windows/state/scratch_pad_position.h"

#include "app/core/sync/sync_service_units.h"
#include "toolkit/log/log.h"

#include <algorithm>

namespace secondary_windows {

namespace {
constexpr int kSaveDelayMs = 300;
constexpr int kKeptInside = 100;
} // namespace

QSize scratchPadPanelSize(QSize window, int bottomInset)
{
    const int width = std::clamp(qRound(window.width() * 0.85), 0, 900);
    // The lower bound wins in a short window: 200 high without an inset gives 170, raised to 200.
    const int height = std::clamp(qRound((window.height() - bottomInset) * 0.85), 200, 800);
    return {width, height};
}

QPointF clampScratchPadOffset(QPointF offset, QSize panel, QSize window)
{
    // A 900 wide panel may go left to x = -800, which leaves its last 100 px visible.
    const qreal minX = -panel.width() + kKeptInside;
    // std::clamp needs ordered bounds, so the upper one never falls below minX in a tiny window.
    const qreal maxX = std::max<qreal>(minX, window.width() - kKeptInside);
    const qreal maxY = std::max<qreal>(0, window.height() - kKeptInside);
    return {std::clamp(offset.x(), minX, maxX), std::clamp(offset.y(), qreal(0), maxY)};
}

QRect scratchPadPanelRect(QSize window, int bottomInset, std::optional<QPointF> stored)
{
    const QSize size = scratchPadPanelSize(window, bottomInset);
    // Centring ignores the inset; the lift below corrects it. A window 800 high with an inset of
    // 200 gives a height of 510 and y = 145, lifted to 90.
    QPointF origin = stored ? clampScratchPadOffset(*stored, size, window)
                            : QPointF((window.width() - size.width()) / 2.0, (window.height() - size.height()) / 2.0);
    const qreal lowest = window.height() - bottomInset - size.height();
    if (bottomInset > 0 && origin.y() > lowest)
        origin.setY(std::max<qreal>(lowest, 0));
    return {origin.toPoint(), size};
}

std::optional<QPointF> ScratchPadPositionNotifier::build()
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(kSaveDelayMs);
    // Drops the connection of an earlier build, so a timeout saves once.
    QObject::disconnect(&m_pending, nullptr, nullptr, nullptr);
    QObject::connect(&m_pending, &QTimer::timeout, [this] { save(m_toSave); });
    // save reads through ref(), so the timer must not fire after disposal.
    ref().onDispose([this] { m_pending.stop(); });
    try {
        const auto store = ref().read(core::sync::sharedPreferencesProvider);
        if (!store)
            return std::nullopt;
        const std::optional<double> dx = store->getDouble(QString::fromLatin1(kScratchPadOffsetDxKey));
        const std::optional<double> dy = store->getDouble(QString::fromLatin1(kScratchPadOffsetDyKey));
        // Half a pair counts as nothing stored.
        if (dx && dy)
            return QPointF(*dx, *dy);
    } catch (const core::sync::ServiceNotReady &) {
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[ScratchPadPosition] Stored position unreadable: ") + QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

void ScratchPadPositionNotifier::move(QPointF offset)
{
    if (state() == offset)
        return;
    setState(offset);
    m_toSave = offset;
    // Restarts a running timer: moves at 0, 100 and 200 ms give one save at about 500 ms.
    m_pending.start();
}

void ScratchPadPositionNotifier::save(QPointF offset)
{
    try {
        if (const auto store = ref().read(core::sync::sharedPreferencesProvider)) {
            store->setDouble(QString::fromLatin1(kScratchPadOffsetDxKey), offset.x());
            store->setDouble(QString::fromLatin1(kScratchPadOffsetDyKey), offset.y());
        }
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[ScratchPadPosition] Could not save the position: ") + QString::fromUtf8(error.what()));
    }
}

const toolkit::state::NotifierUnit<ScratchPadPositionNotifier> scratchPadPositionProvider(
    QStringLiteral("scratchPadPositionProvider"), toolkit::state::Life::Kept);

} // namespace secondary_windows
