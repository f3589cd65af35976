#pragma once
// Reminder passes that write what was asked of them into a log, for tests of who drives them.

#include "app/core/sync/sync_service.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QStringList>

namespace sync_testing {

class RecordingReminders final : public core::sync::ReminderPasses {
public:
    explicit RecordingReminders(QStringList &log) : m_log(log) {}
    QCoro::Task<> rescheduleTaskReminders() override
    {
        m_log << "task reminders";
        co_return;
    }
    QCoro::Task<> rescheduleAll(bool force) override
    {
        m_log << (force ? "habit reminders (forced)" : "habit reminders");
        co_return;
    }
    QCoro::Task<> runOverdueAlerts() override
    {
        m_log << "overdue alerts";
        co_return;
    }
    QCoro::Task<> rescheduleEventReminders(bool force) override
    {
        m_log << (force ? "event reminders (forced)" : "event reminders");
        co_return;
    }
    void resetEventRunTime() override { m_log << "reset event run time"; }
    void resetOverdueAlerts() override { m_log << "reset overdue alerts"; }
    void dispose() override { m_log << "dispose"; }

private:
    QStringList &m_log;
};

// A started sync service whose reminder passes write into `log`, on fake time, with no client.
struct RecordingSync {
    toolkit::time::FakeTime time;
    toolkit::state::Container container;
    QStringList log;
    core::sync::SyncService service{environment(log)};

    RecordingSync() { service.start(nullptr, &container); }
    ~RecordingSync() { service.stop(); }

private:
    static core::sync::SyncEnvironment environment(QStringList &log)
    {
        core::sync::SyncEnvironment env;
        env.createReminders = [&log](core::sync::ContainerAccess) {
            return std::make_unique<RecordingReminders>(log);
        };
        return env;
    }
};

} // namespace sync_testing
