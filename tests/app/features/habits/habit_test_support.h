/*
 * Runs habit tests with a window and a live test server side by side, so that a test can compare
 * what the window holds with what the server stored. Setup starts the base fixture first, then
 * sets the server's clock and swaps the reminder reschedule for a counter. Tests change habits
 * through the window's mutations, or go round them with the repository or a plain request to act
 * as another device. After moving m_time a test must call syncServerClock, since the server learns
 * the time from that request.
 */
#pragma once
// The habit tests' server: a real one with the test routes, its clock following the fake one,
// the habit units of one window, and a reminder reschedule that only counts.

#include "app/core/api/api_error.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_repository.h"
#include "app/features/habits/state/habit_units.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/toolkit/time/zone_guard.h"

namespace habits_test {

using namespace tasks_test;
using habits::Habit;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// The fake clock's day in UTC, which the server's test clock is set to as well.
const LocalDate kToday(2026, 1, 15);

inline models::CreateHabitRequest habitNamed(const QString &title, bool measurable = false, double target = 1)
{
    models::CreateHabitRequest request;
    request.id = newId();
    request.title = title;
    request.habitKind = measurable ? QStringLiteral("measurable") : QStringLiteral("boolean");
    request.periodTarget = target;
    return request;
}

class HabitsOnServer : public TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        return options;
    }
    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        syncServerClock();
        window().notifier(habits::reminderRescheduleProvider).use([this]() -> QCoro::Task<> {
            ++m_reschedules;
            co_return;
        });
    }
    // The server's now follows the fake clock.
    void syncServerClock()
    {
        (void)send("POST", QStringLiteral("/_test/clock"),
                   Json{{"now_ms", m_time.now().microsecondsSinceEpoch() / 1000}});
    }
    // The status may also be a success such as 200 or 201 with an odd body, which is how tests
    // produce a reply that cannot be decoded.
    void refuseNext(const char *method, const QString &path, int status, Json reply = nullptr)
    {
        (void)send("POST", QStringLiteral("/_test/refuse"),
                   Json{{"method", method}, {"path", text(path)}, {"status", status}, {"reply", reply}});
    }
    std::shared_ptr<habits::HabitRepository> repository() { return window().read(habits::habitRepositoryProvider); }
    habits::HabitMutations &mutations() { return window().notifier(habits::habitMutationsProvider); }
    habits::HabitsNotifier &habitList() { return window().notifier(habits::habitsProvider); }
    // Asking for the notifier first brings the list to life, so there is a load to wait for.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    QList<Habit> loadedHabits()
    {
        (void)habitList();
        EXPECT_TRUE(waitUntil([&] { return window().read(habits::habitsProvider).isData(); }));
        return habitList().current();
    }
    std::optional<Habit> listed(const QString &id) { return habitList().find(id); }
    Habit serverHabit(const QString &id) { return models::fromJson<Habit>(send("GET", "/habits/" + id)); }
    Json serverRecords(const QString &id) { return send("GET", "/habits/" + id + "/checkins/records")["checkins"]; }
    // Goes through the repository, so no reschedule is counted and a list that is already loaded
    // lacks the habit until it is refreshed.
    Habit made(const QString &title, bool measurable = false, double target = 1)
    {
        return runTask(repository()->createHabit(habitNamed(title, measurable, target)));
    }
    std::optional<Json> cachedHabit(const QString &id)
    {
        return runTask(window().read(storage::entityCacheProvider)->readEntity(QStringLiteral("habit"), id));
    }
    // Empty when the failure is not a request error, so callers assert on the result before
    // reading its status.
    static std::optional<api::ApiRequestError> requestError(const std::exception_ptr &failure)
    {
        return edits::apiRequestErrorOf(failure);
    }

    // Local dates then match the server's UTC dates, which kToday relies on.
    const ZoneGuard m_zone{"UTC"};
    int m_reschedules = 0;
};

} // namespace habits_test
