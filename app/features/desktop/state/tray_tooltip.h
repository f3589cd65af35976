#pragma once
// The tray tooltip's status part: the connection and the writes still waiting to be sent.

#include <QString>

namespace desktop {

// "Varnoset", "Varnoset (syncing 2 changes)", "Varnoset (offline)" or
// "Varnoset (offline, 1 change queued)".
[[nodiscard]] inline QString trayStatusText(bool offline, int queued)
{
    const QString word = queued == 1 ? QStringLiteral("change") : QStringLiteral("changes");
    const QString count = QString::number(queued) + QLatin1Char(' ') + word;
    if (offline)
        return queued < 1 ? QStringLiteral("Varnoset (offline)")
                          : QStringLiteral("Varnoset (offline, ") + count + QStringLiteral(" queued)");
    return queued < 1 ? QStringLiteral("Varnoset")
                      : QStringLiteral("Varnoset (syncing ") + count + QLatin1Char(')');
}

} // namespace desktop
