/*
 * Loads one year's completion counts from the server and joins them with the due days of the open
 * tasks into a single value. The provider hands the client and a copy of the task list to a
 * coroutine, which waits for the reply and then calls the plain merging functions. A reply of the
 * wrong shape, or a key that is no date, throws instead of giving partial figures.
 */
#include "app/features/calendar/state/year_heatmap.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/task_repository.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/time/today.h"

#include <map>
#include <stdexcept>

namespace calendar {

namespace ts = toolkit::state;

// The client is taken by value, so the coroutine's frame keeps it alive while the request is
// pending.
QCoro::Task<DayCounts> fetchCompletionCounts(std::shared_ptr<api::HttpClient> client, int year)
{
    api::RequestOptions options;
    options.queryParameters = {{QStringLiteral("year"), QString::number(year)}};
    auto call = api::guardApi(client->get(QStringLiteral("/tasks/completion-counts"), std::move(options)));
    const api::ApiResponse reply = co_await std::move(call);
    const toolkit::json::Json &body = reply.body();
    // A body that is no object gives null here, so it ends in the same throw as a missing
    // "counts".
    const toolkit::json::Json *counts = body.is_object() ? toolkit::json::member(body, "counts") : nullptr;
    if (!counts || !counts->is_object())
        throw std::runtime_error("TaskRepository.getCompletionCounts: counts is not an object");
    DayCounts result;
    for (const auto &[key, value] : counts->items()) {
        if (!value.is_number())
            throw std::runtime_error("TaskRepository.getCompletionCounts: a count is not a number");
        // Read as a double, so 3 and 3.0 are both accepted and 2.9 becomes 2. The key is stored
        // unchecked; yearHeatmapOf() parses it.
        result.insert(QString::fromStdString(key), int(value.get<double>()));
    }
    co_return result;
}

DayCounts scheduledCountsOf(const QList<models::Task> &tasks, int year)
{
    // Counted by date first: a key's text is made once per day, not once per task.
    std::map<LocalDate, int> byDay;
    for (const models::Task &task : tasks) {
        if (task.completedAt || !task.dueDate)
            continue;
        if (const std::optional<LocalDate> day = task_views::taskDueDay(task); day && day->year() == year)
            ++byDay[*day];
    }
    DayCounts counts;
    counts.reserve(qsizetype(byDay.size()));
    for (const auto &[day, count] : byDay)
        counts.insert(day.toKey(), count);
    return counts;
}

YearHeatmapData yearHeatmapOf(DayCounts completions, const QList<models::Task> &tasks, int year,
                              const LocalDate &today)
{
    YearHeatmapData data;
    for (auto it = completions.cbegin(); it != completions.cend(); ++it) {
        if (!LocalDate::parse(it.key()))
            throw std::runtime_error("yearHeatmapProvider: a completion key is not a date");
        data.totalCompleted += it.value();
    }
    data.scheduledCounts = scheduledCountsOf(tasks, year);
    data.currentStreak = currentStreak(completions, today);
    data.longestStreak = longestStreak(completions);
    data.rate = completionRate(data.totalCompleted, year, today);
    // Moved last, because the streaks above still read the map.
    data.completionCounts = std::move(completions);
    return data;
}

namespace {

QCoro::Task<YearHeatmapData> loadYearHeatmap(std::shared_ptr<api::HttpClient> client, QList<models::Task> tasks,
                                             int year)
{
    DayCounts counts = co_await fetchCompletionCounts(std::move(client), year);
    // Today is read after the reply, so a load that runs past midnight counts its streaks from the
    // new day.
    co_return yearHeatmapOf(std::move(counts), tasks, year, toolkit::time::todayLocalDate());
}

} // namespace

const ts::AsyncFamily<YearHeatmapData, int> yearHeatmapProvider{
    QStringLiteral("yearHeatmapProvider"), [](ts::Ref ref, int year) {
        // Watching the task list: any change to the open dated tasks loads the year again.
        const ts::AsyncValue<QList<models::Task>> tasks = ref.watch(tasks::tasksProvider);
        // Without a held list the year still loads, with no scheduled counts; the watch above
        // loads it again once the tasks arrive.
        const QList<models::Task> *held = tasks.valueOrNull();
        return loadYearHeatmap(ref.watch(api::apiClientProvider), held ? *held : QList<models::Task>{}, year);
    }};

} // namespace calendar
