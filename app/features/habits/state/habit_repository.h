#pragma once
// Every server call about habits, their check-ins and reminders: the cached list of all habits
// (kind "habit", "HabitRepository.habits") and the calls on one habit. A habit a write answers is
// cached under "habit" before the call returns. Once a write has gone out, a reply that cannot
// be read or a cache write that fails is the unreadable-reply error: the server has the change,
// so callers neither undo nor resend it. Days are always given: the caller picks today once,
// when the user acts.

#include "app/core/repositories/cached_list_repository.h"
#include "app/models/habit.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QStringList>

namespace habits {

using models::Habit;
using toolkit::time::LocalDate;

class HabitRepository final : public repositories::CachedListRepository<Habit> {
public:
    HabitRepository(std::shared_ptr<api::HttpClient> client, std::shared_ptr<storage::EntityCache> cache,
                    std::shared_ptr<core::sync::ConnectivityService> connectivity)
        : CachedListRepository(QStringLiteral("habit"), std::move(client), std::move(cache),
                               std::move(connectivity))
    {
    }

    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<Habit>> &habits()
    {
        return listSource();
    }

    QCoro::Task<Habit> getHabit(QString id) const;
    QCoro::Task<Habit> createHabit(models::CreateHabitRequest request) const;
    QCoro::Task<Habit> updateHabit(QString id, models::UpdateHabitRequest request) const;
    // The cached copy is removed once the server has answered.
    QCoro::Task<> deleteHabit(QString id) const;
    QCoro::Task<> archiveHabit(QString id) const;
    QCoro::Task<> unarchiveHabit(QString id) const;
    QCoro::Task<models::CheckinResponse> checkIn(QString id, models::CheckinRequest request,
                                                 LocalDate day) const;
    // The reply's check-in is the skip's own record.
    QCoro::Task<models::CheckinResponse> skip(QString id, LocalDate day) const;
    // Every check-in and the skip of the day.
    QCoro::Task<Habit> undoCheckIn(QString id, LocalDate day) const;
    // Only the skip of the day.
    QCoro::Task<Habit> unskipDay(QString id, LocalDate day) const;
    QCoro::Task<Habit> deleteCheckin(QString id, QString checkinId) const;
    QCoro::Task<QList<models::HabitCheckin>> getCheckinRecords(QString id, LocalDate from, LocalDate to) const;
    QCoro::Task<QList<models::HabitDaySummary>> getCheckins(QString id, LocalDate from, LocalDate to) const;
    QCoro::Task<QList<models::HabitReminder>> getReminders(QString id) const;
    // time: "HH:MM:00".
    QCoro::Task<models::HabitReminder> addReminder(QString id, QString time) const;
    QCoro::Task<> removeReminder(QString id, QString reminderId) const;
    QCoro::Task<> reorder(QStringList ids) const;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<HabitRepository>> habitRepositoryProvider;

} // namespace habits
