#include "app/features/window_setup/state/window_bounds.h"

#include "app/features/window_setup/state/display_overlap.h"
#include "toolkit/log/log.h"

#include <algorithm>
#include <exception>

namespace window_setup {

namespace {

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QCoro::Task<> restoreSteps(MainWindowEnvironment environment)
{
    platform::WindowManager &windows = *environment.windows;
    const toolkit::prefs::PreferenceStore &preferences = *environment.preferences;
    const bool maximized = preferences.getBool(kWindowMaximizedKey).value_or(false);
    const auto width = preferences.getDouble(kWindowWidthKey);
    const auto height = preferences.getDouble(kWindowHeightKey);
    const auto x = preferences.getDouble(kWindowXKey);
    const auto y = preferences.getDouble(kWindowYKey);

    if (width && height) {
        const QSizeF size(std::max(*width, kMinimumWindowSize.width()),
                          std::max(*height, kMinimumWindowSize.height()));
        co_await windows.setSize(size);
    }
    if (!x || !y) {
        co_await windows.center();
    } else {
        const double left = std::clamp(*x, kMinStoredPosition, kMaxStoredPosition);
        const double top = std::clamp(*y, kMinStoredPosition, kMaxStoredPosition);
        const QRectF current = co_await windows.getBounds();
        const QRectF wanted(left, top, current.width(), current.height());
        QList<QRectF> displays;
        if (environment.displayRects)
            displays = co_await environment.displayRects();
        if (isRectOnAnyDisplay(wanted, displays)) {
            const QPointF topLeft(left, top);
            co_await windows.setPosition(topLeft);
        } else {
            co_await windows.center();
        }
    }
    if (maximized)
        co_await windows.maximize();
}

} // namespace

QCoro::Task<> restoreWindowBounds(MainWindowEnvironment environment)
{
    try {
        co_await restoreSteps(std::move(environment));
    } catch (const std::exception &error) {
        appLog(QStringLiteral("Failed to restore window bounds: ") + errorText(error));
    }
}

QCoro::Task<> saveWindowBounds(MainWindowEnvironment environment)
{
    try {
        platform::WindowManager &windows = *environment.windows;
        // The window's client may go with its engine while a call waits for its answer: it is
        // called again only while it lives. Bounds it answered are still stored.
        const auto window = windows.lifetime();
        const bool maximized = co_await windows.isMaximized();
        if (!window || maximized)
            co_return;
        const bool minimized = co_await windows.isMinimized();
        if (!window || minimized)
            co_return;
        const QRectF bounds = co_await windows.getBounds();
        toolkit::prefs::PreferenceStore &preferences = *environment.preferences;
        preferences.setDouble(kWindowXKey, bounds.left());
        preferences.setDouble(kWindowYKey, bounds.top());
        preferences.setDouble(kWindowWidthKey, bounds.right() - bounds.left());
        preferences.setDouble(kWindowHeightKey, bounds.bottom() - bounds.top());
    } catch (const std::exception &error) {
        appLog(QStringLiteral("Failed to save window bounds: ") + errorText(error));
    }
}

void saveMaximizedState(toolkit::prefs::PreferenceStore &preferences, bool maximized)
{
    try {
        preferences.setBool(kWindowMaximizedKey, maximized);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("Failed to save maximized state: ") + errorText(error));
    }
}

} // namespace window_setup
