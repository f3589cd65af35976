#pragma once
// The notifications waiting for their time. The desktop's notification server shows only what
// it is given now, so the schedule is ours: kept in the data folder across restarts, watched by
// one timer for the earliest entry. The timer never waits longer than a minute at a time, so a
// changed wall clock is noticed. Nothing fires while the application is closed; what came due
// meanwhile fires at start or wake when it is under ten minutes late and is dropped otherwise.

#include "toolkit/time/clock.h"
#include "toolkit/time/timestamp.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace desktop {

enum class ScheduledKind { task, snooze, habit, event };

struct ScheduledNotification {
    int id = 0;
    toolkit::time::Timestamp fireAt;
    QString title;
    QString body;
    QString payload;
    ScheduledKind kind = ScheduledKind::task;
    // Action key and label, in order.
    QList<std::pair<QString, QString>> buttons;
    friend bool operator==(const ScheduledNotification &, const ScheduledNotification &) = default;
};

class LocalNotificationSchedule final {
public:
    using Fire = std::function<void(const ScheduledNotification &)>;
    static constexpr std::int64_t kLateLimitSeconds = 600;
    static constexpr int kFileVersion = 1;

    // The file is `folder` + "/notifications/pending.json"; an empty folder keeps nothing on disk.
    LocalNotificationSchedule(QString folder, Fire fire);
    ~LocalNotificationSchedule();
    LocalNotificationSchedule(const LocalNotificationSchedule &) = delete;
    LocalNotificationSchedule &operator=(const LocalNotificationSchedule &) = delete;

    // Reads the file (a corrupt one is logged and the schedule starts empty), then catches up.
    void load();
    // An entry with the same id is replaced.
    void add(ScheduledNotification entry);
    // The number taken out.
    int removeIf(const std::function<bool(const ScheduledNotification &)> &test);
    int removeId(int id);
    [[nodiscard]] const QList<ScheduledNotification> &pending() const { return m_entries; }
    // After a suspend or a clock change: fires what is due and under ten minutes late, drops what
    // is older (one log line), arms the timer again.
    void catchUp();
    // Writes a pending change now rather than on the next turn of the event loop.
    void flush();
    [[nodiscard]] QString filePath() const;

private:
    void arm();
    void changed();

    QString m_folder;
    Fire m_fire;
    QList<ScheduledNotification> m_entries;
    toolkit::time::Timer m_timer;
    std::unique_ptr<QObject> m_context;
    bool m_dirty = false;
    bool m_flushQueued = false;
};

} // namespace desktop
