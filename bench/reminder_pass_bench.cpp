// The task pass of the reminder scheduler over 10,000 active tasks, most of them timed: the
// earliest 60 reminders chosen and put into the notification schedule, and the schedule file
// written. Target: under 20 ms for the pass with its write; the first pass of the process is
// printed apart.
#include "bench/timings.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/desktop/state/notification_service.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/tasks/state/task_list_units.h"
#include "plugins/notifications/notifications_channel.h"
#include "toolkit/engine/method_call.h"
#include "toolkit/engine/method_result.h"
#include "toolkit/memory/allocator.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

namespace ts = toolkit::state;
using toolkit::time::Timestamp;

constexpr int kTasks = 10000;

QList<models::Task> makeTasks()
{
    const Timestamp now = toolkit::time::clock().now();
    QList<models::Task> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        models::Task t;
        t.id = QStringLiteral("task-%1").arg(i);
        t.title = QStringLiteral("Task number %1").arg(i);
        if (i % 10 < 8) {
            // Spread over the coming month, some already past.
            t.dueDate = now.addSeconds(std::int64_t((i * 7919) % (31 * 24 * 60) - 600) * 60);
            t.hasDueTime = true;
            if (i % 3 == 0)
                t.reminderOffsets = {15, 60};
        }
        if (i % 5 == 0)
            t.projectId = QStringLiteral("project-%1").arg(i % 20);
        tasks.push_back(std::move(t));
    }
    return tasks;
}

} // namespace

int main(int argc, char **argv)
{
    toolkit::memory::keepLargeBuffers();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    toolkit::engine::BinaryMessenger messenger;
    // The desktop's side of the channel: shows go nowhere, the server counts as reachable.
    toolkit::engine::MethodChannel desktopSide(&messenger, QString::fromLatin1(plugins::notifications::kChannel));
    desktopSide.setMethodCallHandler([](const toolkit::engine::MethodCall &, toolkit::engine::MethodResult result) {
        result.success(toolkit::engine::EncodableMap{{toolkit::engine::EncodableValue("available"),
                                                      toolkit::engine::EncodableValue(true)}});
    });
    desktop::NotificationService service(&messenger, dir.path());
    QCoro::waitFor(service.start());

    ts::Container c;
    core::sync::SyncWiring wiring;
    wiring.watchSignedIn = [](const ts::Ref &) { return true; };
    c.notifier(core::sync::syncWiringProvider).set(std::move(wiring));
    c.notifier(repositories::projectsProvider).replaceIfChanged({});
    c.notifier(tasks::tasksProvider).replaceAll(makeTasks());
    c.flush();
    reminders::ReminderScheduler scheduler([&c] { return &c; }, &service, nullptr, [] { return QTimeZone::utc(); });

    std::vector<double> times;
    for (int round = 0; round < 31; ++round) {
        bench_timings::CpuTimer timer; // processor time: the machine is shared
        timer.start();
        QCoro::waitFor(scheduler.rescheduleTaskReminders());
        service.schedule()->flush();
        const double ms = timer.ms();
        if (round == 0)
            std::printf("the first pass of the process: %.2f ms, printed apart\n", ms);
        else
            times.push_back(ms);
    }
    if (service.pendingNotificationRequests().size() != reminders::kTaskReminderCap)
        std::printf("the pass kept %lld reminders, not %d\n", (long long)service.pendingNotificationRequests().size(),
                    reminders::kTaskReminderCap);
    bench_timings::printMedianAndWorst("a task pass over 10,000 tasks with its file write", std::move(times), 20.0);
    return 0;
}
