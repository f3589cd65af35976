/*
 * Builds the flat list of headers, rows, gaps and slots that makes up each task page. Every page
 * function fills a Builder from top to bottom, moves the items out with take(), and returns them
 * with the ordered ids and, where needed, a notice. The Builder carries the selection state and a
 * running row position through the whole page, while the rows and gaps of one block share a
 * RowList. Several pages return early with just a notice when they have no tasks, so the order of
 * the checks decides what else appears.
 */
#include "app/features/task_lists/state/view_content.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_views/task_views_module.h"

#include <QLocale>

#include <algorithm>

namespace task_lists {

using models::TaskPriorityFilter;

namespace {

// Height of the space that end() appends as the last item.
constexpr int kEndSpace = 80;
// Space above the completed header on the Today page; the other pages keep the default of 0.
constexpr int kCompletedGap = 16;

QString filterLabel(TaskPriorityFilter filter)
{
    switch (filter) {
    case TaskPriorityFilter::high:
        return QStringLiteral("High");
    case TaskPriorityFilter::medium:
        return QStringLiteral("Medium");
    case TaskPriorityFilter::low:
        return QStringLiteral("Low");
    case TaskPriorityFilter::all:
        break;
    }
    return QStringLiteral("All");
}

// Appends rows (and, outside selection mode for open rows, the gaps around them).
class Builder {
public:
    // Keeps a reference to the choices and no copy, so they must outlive the builder. The page
    // functions pass the choices held in their own input.
    explicit Builder(const ListChoices &choices) : m_choices(choices) {}

    void header(const QString &key, HeaderInfo info)
    {
        m_items.append(ListItem::headerItem(key, std::move(info)));
    }
    void dayHeader(const QString &key, HeaderInfo info)
    {
        m_items.append(ListItem::dayHeaderItem(key, std::move(info)));
    }
    void slot(const QString &key, bool fillsRest = false)
    {
        m_items.append(ListItem::slot(key, fillsRest));
    }
    void space(const QString &key, int height) { m_items.append(ListItem::space(key, height)); }

    // Open rows of one list; `gaps` puts a reorder gap before the first and after each row.
    void openRows(const QString &listKey, const QList<Task> &tasks,
                  const std::optional<TaskListContext> &context, bool gaps = true)
    {
        const bool reorder = gaps && !m_choices.selectionMode;
        // The ids are filled in before the list is shared as const. Each row and gap of this call
        // then points to the same complete list, which is what gives a gap index its meaning.
        auto list = std::make_shared<RowList>();
        list->listKey = listKey;
        for (const Task &t : tasks)
            list->ids << t.id;
        std::shared_ptr<const RowList> shared = list;
        // Room for a row and a gap per task plus the leading gap: 3 tasks with reordering need 3 *
        // 2 + 1 = 7 items.
        m_items.reserve(m_items.size() + tasks.size() * (reorder ? 2 : 1) + 1);
        // Gap i lies before row i, and the last gap lies after the last row: two tasks give gap 0,
        // row, gap 1, row, gap 2. An empty list still gets gap 0, unlike in noteRows.
        if (reorder)
            m_items.append(ListItem::gap(shared, 0));
        int index = 0;
        for (const Task &t : tasks) {
            RowOptions options;
            options.reorderable = reorder;
            options.context = context;
            options.list = shared;
            taskRow(t, options);
            ++index;
            if (reorder)
                m_items.append(ListItem::gap(shared, index));
        }
    }

    // Adds no gaps, in or out of selection mode, so a completed block offers no place to drop a
    // row.
    void completedRows(const QString &listKey, const QList<Task> &tasks,
                       const std::optional<TaskListContext> &context)
    {
        auto list = std::make_shared<RowList>();
        list->listKey = listKey;
        for (const Task &t : tasks)
            list->ids << t.id;
        std::shared_ptr<const RowList> shared = list;
        m_items.reserve(m_items.size() + tasks.size());
        for (const Task &t : tasks) {
            RowOptions options;
            options.completedRow = true;
            options.context = context;
            options.list = shared;
            taskRow(t, options);
        }
    }

    void noteRows(const QString &listKey, const QList<models::Note> &notes)
    {
        const bool reorder = !m_choices.selectionMode;
        auto list = std::make_shared<RowList>();
        list->listKey = listKey;
        for (const models::Note &n : notes)
            list->ids << n.id;
        std::shared_ptr<const RowList> shared = list;
        // Without notes no gap is added at all, where openRows would still leave one.
        if (reorder && !notes.isEmpty())
            m_items.append(ListItem::gap(shared, 0));
        int index = 0;
        for (const models::Note &n : notes) {
            RowOptions options;
            options.reorderable = reorder;
            options.list = shared;
            // taskRow accepts only tasks, so the selection state and position are set here by
            // hand. The position counter is the same one, so notes below task rows carry on their
            // numbering.
            options.selectionMode = m_choices.selectionMode;
            options.selected = m_choices.selected.contains(n.id);
            options.position = m_position++;
            m_items.append(ListItem::noteRow(n, options));
            if (reorder)
                m_items.append(ListItem::gap(shared, ++index));
        }
    }

    void completedSection(const QString &listKey, const QList<Task> &tasks,
                          const std::optional<TaskListContext> &context, bool collapsed = false,
                          const QString &toggleKey = {}, int topSpace = 0)
    {
        // Hidden or empty completed tasks leave no trace, not even a header, so pages can call
        // this without checking first.
        if (!m_choices.showCompleted || tasks.isEmpty())
            return;
        HeaderInfo info;
        info.title = QStringLiteral("Completed");
        info.count = int(tasks.size());
        // A caller that passes no toggle key gets a section that cannot be folded.
        info.collapsible = !toggleKey.isEmpty();
        info.collapsed = collapsed;
        info.toggleKey = toggleKey;
        info.topSpace = topSpace;
        header(QStringLiteral("header:completed"), info);
        // A collapsed section keeps its header with the full count, but its rows are not built and
        // use up no positions.
        if (!collapsed)
            completedRows(listKey, tasks, context);
    }

    void end() { space(QStringLiteral("space:end"), kEndSpace); }

    // Moves the items out and leaves the builder spent, so this has to be the last call on it.
    [[nodiscard]] QList<ListItem> take() { return std::move(m_items); }

private:
    void taskRow(const Task &t, RowOptions options)
    {
        options.selectionMode = m_choices.selectionMode;
        options.selected = m_choices.selected.contains(t.id);
        // Counts task and note rows across all blocks of the page; headers, gaps and slots do not
        // advance it.
        options.position = m_position++;
        m_items.append(ListItem::taskRow(t, std::move(options)));
    }

    const ListChoices &m_choices;
    QList<ListItem> m_items;
    int m_position = 0;
};

QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    ids.reserve(tasks.size());
    for (const Task &t : tasks)
        ids << t.id;
    return ids;
}

// Marks rows as belonging to a list of one day. detailLabels then leaves that day out of the due
// label and keeps at most the clock time.
TaskListContext dayContext(const LocalDate &day)
{
    TaskListContext context;
    context.day = day;
    return context;
}

// With this context detailLabels shows the completion time on rows completed that day, and
// mentions the due date only if it is another day.
TaskListContext completedDayContext(const LocalDate &day)
{
    TaskListContext context;
    context.completedDay = day;
    return context;
}

ContentNotice emptyCard(QString title, QString body, std::optional<LocalDate> preset)
{
    return {ContentNotice::Kind::emptyCard, std::move(title), std::move(body), preset};
}

ContentNotice filterNotice(TaskPriorityFilter filter, const QString &where)
{
    return {ContentNotice::Kind::filter, QStringLiteral("No matching tasks"),
            filterSentence(filter, where), std::nullopt};
}

// Used both to hold back a partly loaded day and to group by day, so the two agree on where a day
// ends in local time.
LocalDate completionDayOf(const Timestamp &t)
{
    return LocalDate::of(services::toLocalTime(t));
}

} // namespace

QList<Task> sortedAndFiltered(const QList<Task> &tasks, const ListChoices &choices)
{
    return task_views::sortedFilteredTasks(tasks, choices.sort, choices.filter);
}

QString filterSentence(TaskPriorityFilter filter, const QString &where)
{
    // High with "in inbox" gives "No high priority tasks in inbox." The page functions ask for
    // this sentence only when the filter is not all.
    return QStringLiteral("No ") + filterLabel(filter).toLower() + QStringLiteral(" priority tasks ")
         + where + QLatin1Char('.');
}

// ---- Today ------------------------------------------------------------------------------

QList<Task> notOverdue(const QList<Task> &today, const LocalDate &anchor)
{
    QList<Task> out;
    for (const Task &t : today)
        if (!task_views::isOverdue(t, anchor))
            out.append(t);
    return out;
}

ViewContent todayContent(const TodayInputs &in)
{
    ViewContent content;
    const ListChoices &choices = in.choices;
    // Tasks that already count as overdue at the anchor are taken out here, because the overdue
    // section is fed from in.overdue.
    const QList<Task> n = notOverdue(in.today, in.anchor);
    const QList<Task> o1 = sortedAndFiltered(in.overdue, choices);
    const QList<Task> n1 = sortedAndFiltered(n, choices);
    // Overdue ids come before today's, matching the order on the page. They are included even
    // while the overdue section is collapsed.
    content.orderedIds = idsOf(o1) + idsOf(n1);

    Builder b(choices);
    if (in.eventsShown)
        b.slot(kEventsSlot);
    if (in.lookingBackShown)
        b.slot(kLookingBackSlot);
    if (in.dailyNoteShown)
        b.slot(kDailyNoteSlot);

    // Tests the lists before filtering, so a filter that hides every task leads to the filter
    // notice and not to the empty page. Completed tasks count only while they are shown.
    const bool hasContent = !in.overdue.isEmpty() || !n.isEmpty()
                         || (choices.showCompleted && !in.completedToday.isEmpty());
    bool filled = false;
    if (hasContent) {
        if (o1.isEmpty() && n1.isEmpty() && choices.filter != TaskPriorityFilter::all)
            content.notice = filterNotice(choices.filter, QStringLiteral("for today"));
    } else if (in.habitsShown) {
        // With habits on the page a single sentence is enough. Completed tasks can exist here only
        // if they are hidden, and then the wording says that none are left.
        content.notice.kind = ContentNotice::Kind::dayNotice;
        content.notice.title = in.completedToday.isEmpty() ? QStringLiteral("No tasks due today.")
                                                           : QStringLiteral("No tasks left for today.");
    } else {
        content.notice.kind = ContentNotice::Kind::todayEmpty;
        content.notice.datePreset = in.anchor;
    }
    if (content.notice.kind != ContentNotice::Kind::none) {
        // The flag also steers the end of the function: a notice slot that fills the rest takes
        // the place of the end space.
        filled = !in.habitsShown;
        b.slot(kNoticeSlot, filled);
    }

    if (!o1.isEmpty()) {
        HeaderInfo info;
        info.title = QStringLiteral("Overdue");
        info.count = int(o1.size());
        info.accent = true;
        info.collapsible = true;
        info.collapsed = in.overdueCollapsed;
        info.toggleKey = QStringLiteral("today_overdue_collapsed");
        b.header(QStringLiteral("header:overdue"), info);
        // Collapsing removes the rows but keeps the header and its count, so the section can be
        // opened again.
        if (!in.overdueCollapsed)
            b.openRows(QStringLiteral("today"), o1, std::nullopt);
    }
    // The Today header also appears when only overdue tasks remain, with a count of 0. It still
    // carries the drop day, and openRows still adds its first gap outside selection mode.
    if (!o1.isEmpty() || !n1.isEmpty()) {
        HeaderInfo info;
        info.title = QStringLiteral("Today");
        info.count = int(n1.size());
        info.dropDay = in.anchor;
        b.header(QStringLiteral("header:today"), info);
        // Has the same list key as the overdue rows but a RowList of its own, so gap indexes start
        // again at 0 while row positions run on.
        b.openRows(QStringLiteral("today"), n1, std::nullopt);
    }
    if (in.habitsShown)
        b.slot(kHabitsSlot);
    b.completedSection(QStringLiteral("today"), in.completedToday, completedDayContext(in.anchor),
                       in.completedCollapsed, QStringLiteral("today_completed_collapsed"),
                       kCompletedGap);
    if (!filled)
        b.end();
    content.items = b.take();
    return content;
}

// ---- Inbox ------------------------------------------------------------------------------

ViewContent inboxContent(const InboxInputs &in)
{
    ViewContent content;
    const ListChoices &choices = in.choices;
    const QList<Task> t1 = sortedAndFiltered(in.tasks, choices);
    if (in.notesSelected) {
        for (const models::Note &note : in.notes)
            content.orderedIds << note.id;
    } else {
        // These ids follow the input and not t1, so the filter and the sort change the rows but
        // leave this list as it is.
        content.orderedIds = idsOf(in.tasks);
    }
    Builder b(choices);
    // Notes alone keep the page from counting as empty. Completed tasks do not, since this return
    // comes before their section.
    if (in.tasks.isEmpty() && in.notes.isEmpty()) {
        content.notice = emptyCard(QStringLiteral("Inbox zero"),
                                   QStringLiteral("New tasks land here until you file them."),
                                   std::nullopt);
        b.slot(kNoticeSlot, true);
        content.items = b.take();
        return content;
    }
    TaskListContext inbox;
    inbox.isInbox = true;
    // Tells a filter that hides everything from an inbox that has no tasks but does have notes;
    // the second case needs no notice.
    if (!in.tasks.isEmpty() && t1.isEmpty() && choices.filter != TaskPriorityFilter::all) {
        content.notice = filterNotice(choices.filter, QStringLiteral("in inbox"));
        // The slot does not fill the rest, because notes and completed tasks may still follow.
        b.slot(kNoticeSlot);
    }
    if (!t1.isEmpty()) {
        HeaderInfo info;
        info.title = QStringLiteral("Tasks");
        info.count = int(t1.size());
        b.header(QStringLiteral("header:tasks"), info);
        b.openRows(QStringLiteral("inbox"), t1, inbox);
    }
    if (!in.notes.isEmpty()) {
        HeaderInfo info;
        info.title = QStringLiteral("Notes");
        info.count = int(in.notes.size());
        // A string_view need not end in a null character, so its length is passed along with the
        // data.
        const std::string_view sortName = models::enumName(in.noteSort);
        info.trailingKey = kNoteSortTrailing + QString::fromLatin1(sortName.data(), qsizetype(sortName.size()));
        b.header(QStringLiteral("header:notes"), info);
        b.noteRows(QStringLiteral("inbox"), in.notes);
    }
    // Without a toggle key the section stays open and cannot be folded.
    b.completedSection(QStringLiteral("inbox"), in.completed, inbox);
    b.end();
    content.items = b.take();
    return content;
}

// ---- a saved filter's page ----------------------------------------------------------------

ViewContent filterResultsContent(const FilterResultsInputs &in)
{
    ViewContent content;
    Builder b(in.choices);
    if (in.notesShown) {
        for (const models::Note &note : in.notes)
            content.orderedIds << note.id;
        // Only the slot is added; content.notice keeps its default, so no text for it is chosen
        // here.
        if (in.notes.isEmpty())
            b.slot(kNoticeSlot, true);
        else
            b.noteRows(in.listKey, in.notes);
    } else {
        // Completed tasks in the results still get a row below, but their ids are left out of the
        // ordered list.
        for (const Task &task : in.tasks)
            if (!task.completedAt)
                content.orderedIds << task.id;
        // The tasks are laid out in the order given, without sorting or filtering; the choices
        // affect only selection and gaps.
        if (in.tasks.isEmpty())
            b.slot(kNoticeSlot, true);
        else
            b.openRows(in.listKey, in.tasks, std::nullopt);
        // Added even under an empty result, so older tasks can still be reached.
        if (in.showOlder)
            b.slot(kShowOlderSlot);
    }
    b.end();
    content.items = b.take();
    return content;
}

// ---- Tomorrow ---------------------------------------------------------------------------

ViewContent tomorrowContent(const TomorrowInputs &in)
{
    ViewContent content;
    const LocalDate day = in.anchor.addDays(1);
    content.orderedIds = idsOf(in.tasks);
    Builder b(in.choices);
    if (in.eventsShown)
        b.slot(kEventsSlot);
    // The events slot is already in place, so it stays above the card when there are no tasks.
    if (in.tasks.isEmpty()) {
        content.notice = emptyCard(QStringLiteral("No tasks for tomorrow"),
                                   QStringLiteral("Nothing is due tomorrow yet."), day);
        b.slot(kNoticeSlot, true);
        content.items = b.take();
        return content;
    }
    b.openRows(QStringLiteral("tomorrow"), sortedAndFiltered(in.tasks, in.choices), dayContext(day));
    // Uses the day context and not the completed-day one: these rows get no completion time, and a
    // due time tomorrow shows as the clock time alone.
    b.completedSection(QStringLiteral("tomorrow"), in.completed, dayContext(day));
    b.end();
    content.items = b.take();
    return content;
}

// ---- Someday ----------------------------------------------------------------------------

QList<Task> somedayCompleted(const QList<Task> &active)
{
    QList<Task> out;
    // A completed task qualifies only if it has neither a due date nor a deadline.
    for (const Task &t : active)
        if (t.completedAt && !t.dueDate && !t.deadline)
            out.append(t);
    // The stable sort keeps the input order of tasks that compare as equal.
    std::stable_sort(out.begin(), out.end(), task_views::byCompletionNewestFirst);
    return out;
}

ViewContent somedayContent(const SomedayInputs &in)
{
    ViewContent content;
    const ListChoices &choices = in.choices;
    content.orderedIds = idsOf(in.tasks);
    Builder b(choices);
    if (in.tasks.isEmpty()) {
        content.notice = emptyCard(QStringLiteral("Nothing parked"),
                                   QStringLiteral("Tasks without a date wait here until you "
                                                  "schedule them."),
                                   std::nullopt);
        b.slot(kNoticeSlot, true);
        content.items = b.take();
        return content;
    }
    const QList<Task> t1 = sortedAndFiltered(in.tasks, choices);
    if (t1.isEmpty() && choices.filter != TaskPriorityFilter::all) {
        content.notice = filterNotice(choices.filter, QStringLiteral("in someday"));
        // Does not fill the rest, as the completed section may follow.
        b.slot(kNoticeSlot);
    }
    b.openRows(QStringLiteral("someday"), t1, std::nullopt);
    b.completedSection(QStringLiteral("someday"), in.completed, std::nullopt);
    b.end();
    content.items = b.take();
    return content;
}

// ---- Next 7 Days ------------------------------------------------------------------------

QList<LocalDate> next7DaysRange(const LocalDate &anchor, const task_views::TasksByDay &tasksByDay)
{
    QList<LocalDate> days;
    // Starts at 1, so the anchor is not part of the fixed seven: an anchor on the 10th gives the
    // 11th to the 17th.
    for (int i = 1; i <= 7; ++i)
        days << anchor.addDays(i);
    // Days outside that span join the range if they have tasks. The contains test prevents
    // duplicates, and the sort below puts the added days in their place.
    for (const auto &[day, tasks] : tasksByDay)
        if (!tasks.isEmpty() && !days.contains(day))
            days << day;
    std::sort(days.begin(), days.end());
    return days;
}

QString next7DayLabel(const LocalDate &day, const LocalDate &anchor)
{
    const std::int64_t n = anchor.daysUntil(day);
    if (n == 0)
        return QStringLiteral("Today");
    if (n == 1)
        return QStringLiteral("Tomorrow");
    // Seven days on, the weekday name would be the anchor's own again. From a Monday, 6 gives
    // "Sunday" and 7 gives "Next Week"; days before the anchor, or 14 and more after it, fall back
    // to the weekday name.
    if (n >= 7 && n <= 13)
        return QStringLiteral("Next Week");
    return dates::weekdayName(day.weekday());
}

QString shortMonthDay(const LocalDate &day)
{
    return dates::monthLabel(day.month()) + QLatin1Char(' ') + QString::number(day.day());
}

QString weekdayMonthDay(const LocalDate &day)
{
    return dates::weekdayName(day.weekday()) + QStringLiteral(", ") + shortMonthDay(day);
}

ViewContent next7DaysContent(const Next7Inputs &in)
{
    ViewContent content;
    const ListChoices &choices = in.choices;
    // Holds only days with at least one task left after filtering. A day whose tasks are all
    // hidden gets a header only if it has events.
    std::map<LocalDate, QList<Task>> shownTasks;
    for (const auto &[day, tasks] : in.tasksByDay) {
        // Collected before filtering, so tasks that the filter hides keep their ids in the list.
        for (const Task &t : tasks)
            content.orderedIds << t.id;
        // Manual order is the order already given within the day, so those tasks are only
        // filtered; any other choice is sorted as well.
        QList<Task> shown = choices.sort == models::TaskSortOption::manual
                              ? task_views::filterTasksByPriority(tasks, choices.filter)
                              : sortedAndFiltered(tasks, choices);
        if (!shown.isEmpty())
            shownTasks.emplace(day, std::move(shown));
    }
    QList<LocalDate> days;
    for (const auto &[day, tasks] : shownTasks)
        days << day;
    for (const LocalDate &day : in.eventDays)
        if (!days.contains(day))
            days << day;
    // Event days were appended after the task days, so the two have to be merged into date order.
    std::sort(days.begin(), days.end());

    Builder b(choices);
    if (days.isEmpty()) {
        content.notice = emptyCard(QStringLiteral("No tasks in the next 7 days"),
                                   QStringLiteral("Nothing is due between tomorrow and next week."),
                                   in.anchor.addDays(1));
        b.slot(kNoticeSlot, true);
        content.items = b.take();
        return content;
    }
    for (const LocalDate &day : days) {
        const auto found = shownTasks.find(day);
        HeaderInfo info;
        info.title = next7DayLabel(day, in.anchor);
        info.dateText = shortMonthDay(day);
        // A day with events alone leaves the count at its default.
        if (found != shownTasks.end())
            info.count = int(found->second.size());
        info.dropDay = day;
        b.dayHeader(QStringLiteral("day:") + day.toKey(), info);
        // The day becomes part of the slot key, because several events slots can stand on this
        // page and each needs its own key.
        if (in.eventDays.contains(day))
            b.slot(kEventsSlot + QLatin1Char(':') + day.toKey());
        // Each day gets its own RowList under the shared list key, so gap indexes count within
        // that day.
        if (found != shownTasks.end())
            b.openRows(QStringLiteral("next7days"), found->second, dayContext(day));
    }
    b.completedSection(QStringLiteral("next7days"), in.completed, std::nullopt);
    b.end();
    content.items = b.take();
    return content;
}

// ---- Completed --------------------------------------------------------------------------

QList<Task> dropPartialOldestDay(const QList<Task> &completed, bool hasMore)
{
    QList<Task> shown = models::shownCompletedTasks(completed, hasMore, &completionDayOf);
    // A day that is all there is stays: holding it back would leave only "Show older".
    const bool anyShown =
        std::any_of(shown.begin(), shown.end(), [](const Task &t) { return t.completedAt.has_value(); });
    // If no completed task is left after holding back, the whole input is returned instead.
    return anyShown ? shown : completed;
}

QString longDateLabel(const LocalDate &day, const LocalDate &today)
{
    QString label = dates::weekdayShortName(day.weekday()) + QStringLiteral(", ") + shortMonthDay(day);
    // The year is added only where it would be missed: with today in 2024, a day in 2023 ends in
    // ", 2023".
    if (day.year() != today.year())
        label += QStringLiteral(", ") + QString::number(day.year());
    return label;
}

QList<CompletedGroup> groupCompletedByDay(const QList<Task> &shown, const LocalDate &today)
{
    QList<Task> sorted = shown;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Task &a, const Task &b) {
        // Tasks without a completion time sort last and count as equal to each other, which keeps
        // the ordering valid for the sort. The loop below then skips them.
        if (!a.completedAt || !b.completedAt)
            return a.completedAt.has_value() && !b.completedAt.has_value();
        return a.completedAt->microsecondsSinceEpoch() > b.completedAt->microsecondsSinceEpoch();
    });
    QList<CompletedGroup> groups;
    const LocalDate yesterday = today.addDays(-1);
    for (const Task &t : sorted) {
        if (!t.completedAt)
            continue;
        const LocalDate day = completionDayOf(*t.completedAt);
        // Because the tasks run from newest to oldest, a new group is appended after the later
        // days and the groups end up newest first.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const CompletedGroup &g) { return g.day == day; });
        if (it == groups.end()) {
            CompletedGroup group;
            group.day = day;
            group.label = day == today       ? QStringLiteral("Today")
                        : day == yesterday ? QStringLiteral("Yesterday")
                                           : longDateLabel(day, today);
            groups.append(group);
            // Appending may move the groups in memory, so the iterator is taken again before it is
            // used.
            it = groups.end() - 1;
        }
        it->tasks.append(t);
    }
    return groups;
}

QString loadedOfTotal(qint64 loaded, qint64 total)
{
    return formatThousands(loaded) + QStringLiteral(" of ") + formatThousands(total);
}

ViewContent completedContent(const CompletedInputs &in)
{
    ViewContent content;
    const QList<Task> shown = dropPartialOldestDay(in.filtered, in.hasMore);
    content.orderedIds = idsOf(shown);
    Builder b(in.choices);
    // Nothing to show and nothing more to fetch: the empty page. Tasks that are all held back
    // or hidden still leave "Show older" to reach the rest.
    if (in.filtered.isEmpty() && !in.hasMore && !in.dayLimitSet) {
        // A day limit keeps an empty result away from this card, since completed tasks may exist
        // after that day; such a result gets the notice further down.
        content.notice = {ContentNotice::Kind::emptyCard, QStringLiteral("No completed tasks"),
                          QStringLiteral("Finished tasks collect here, newest first."),
                          std::nullopt};
        b.slot(kNoticeSlot, true);
        content.items = b.take();
        return content;
    }
    const QList<CompletedGroup> groups = groupCompletedByDay(shown, in.today);
    // While more can be fetched this notice is held back, because older tasks might still turn up.
    if (groups.isEmpty() && !in.hasMore) {
        content.notice.kind = ContentNotice::Kind::nothingOnOrBefore;
        content.notice.title = QStringLiteral("Nothing completed on or before this day.");
        b.slot(kNoticeSlot);
    }
    for (const CompletedGroup &group : groups) {
        HeaderInfo info;
        info.title = group.label;
        info.count = int(group.tasks.size());
        // Each group stands for a different day, so the day makes the header key unique.
        b.header(QStringLiteral("group:") + group.day.toKey(), info);
        // The group's day goes along as context, so its rows show the time of completion without
        // naming the day again.
        b.completedRows(QStringLiteral("completed"), group.tasks, completedDayContext(group.day));
    }
    // Placed after the groups and added even if there are none, so the next batch stays within
    // reach.
    if (in.hasMore)
        b.slot(kShowOlderSlot);
    b.end();
    content.items = b.take();
    return content;
}

} // namespace task_lists
