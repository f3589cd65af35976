#pragma once
// Reminder passes that write what was asked of them into a log, for tests of who drives them.

#include "app/core/sync/sync_service.h"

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

} // namespace sync_testing
