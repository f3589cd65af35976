#pragma once
// The note that closes the reminder settings: when reminders can arrive at all. Here nothing
// rings while the program is not running (no system service keeps them), so the note says so
// and what keeps it running.

#include "app/components/settings/ui/settings_rows.h"

namespace reminders {

inline constexpr char kRemindersRunNote[] =
    "Reminders only arrive while Varnoset is running. Keep it in the tray or turn on Launch at startup.";

class RemindersRunNote final : public settings::SettingsNote {
public:
    explicit RemindersRunNote(QWidget *parent = nullptr)
        : SettingsNote(QStringLiteral("remindersRunNote"), QString::fromLatin1(kRemindersRunNote), parent)
    {
    }
};

} // namespace reminders
