#pragma once
// The content of each task view as list items, from what its units hold: which sections show,
// their headers and counts, the rows with their positions and contexts, the reorder gaps, the
// notice or empty state, and the space at the end. Pure functions: the screens feed them the
// values they watch.

#include "app/features/task_lists/state/list_items.h"
#include "app/features/task_views/task_views_module.h"
#include "app/models/enums/note_sort_option.h"
#include "app/models/enums/task_priority_filter.h"
#include "app/models/enums/task_sort_option.h"

#include <QSet>

#include <map>

namespace task_lists {

// The list's own choices.
struct ListChoices {
    models::TaskSortOption sort = models::TaskSortOption::priority;
    models::TaskPriorityFilter filter = models::TaskPriorityFilter::all;
    bool showCompleted = false;
    bool selectionMode = false;
    QSet<QString> selected;
};

// What the view shows in place of rows: nothing, the empty card, a one-line day notice, or the
// "No matching tasks" notice. The screen puts its widget into the "notice" slot.
struct ContentNotice {
    enum class Kind { none, emptyCard, todayEmpty, dayNotice, filter, nothingOnOrBefore };
    Kind kind = Kind::none;
    QString title;
    QString body;
    std::optional<LocalDate> datePreset; // of the card's "Add task"
    friend bool operator==(const ContentNotice &, const ContentNotice &) = default;
};

struct ViewContent {
    QList<ListItem> items;
    // What range selection and select-all go over.
    QStringList orderedIds;
    ContentNotice notice;
    friend bool operator==(const ViewContent &, const ViewContent &) = default;
};

inline const QString kNoticeSlot = QStringLiteral("slot:notice");
inline const QString kEventsSlot = QStringLiteral("slot:events");
inline const QString kLookingBackSlot = QStringLiteral("slot:lookingBack");
inline const QString kDailyNoteSlot = QStringLiteral("slot:dailyNote");
inline const QString kHabitsSlot = QStringLiteral("slot:habits");
inline const QString kShowOlderSlot = QStringLiteral("slot:showOlder");
// The trailing key of the Inbox's Notes header: this prefix and the note sort's name.
inline const QString kNoteSortTrailing = QStringLiteral("noteSort:");

// The list's sort, then its priority filter.
[[nodiscard]] QList<Task> sortedAndFiltered(const QList<Task> &tasks, const ListChoices &choices);
// "No high priority tasks for today." for the filter and the sentence's end.
[[nodiscard]] QString filterSentence(models::TaskPriorityFilter filter, const QString &where);

// ---- Today ------------------------------------------------------------------------------

struct TodayInputs {
    LocalDate anchor;
    QList<Task> today;   // todayTasksProvider (overdue included)
    QList<Task> overdue; // overdueTasksProvider
    QList<Task> completedToday;
    bool noTasksAtAll = false; // the active and the completed list are both empty
    bool habitsShown = false;
    bool eventsShown = false;
    bool lookingBackShown = false;
    bool dailyNoteShown = false; // only when the detail panel does not fit
    bool overdueCollapsed = false;
    bool completedCollapsed = false;
    bool habitsCollapsed = false;
    ListChoices choices;
};

// N: the today tasks that are not overdue.
[[nodiscard]] QList<Task> notOverdue(const QList<Task> &today, const LocalDate &anchor);
[[nodiscard]] ViewContent todayContent(const TodayInputs &in);

// ---- Inbox, Tomorrow, Someday, Next 7 Days -----------------------------------------------

struct InboxInputs {
    QList<Task> tasks;
    QList<models::Note> notes; // sorted as the inbox's note sort says
    models::NoteSortOption noteSort = models::NoteSortOption::dateModified;
    QList<Task> completed;
    bool notesSelected = false; // the inbox selection holds notes
    ListChoices choices;
};
[[nodiscard]] ViewContent inboxContent(const InboxInputs &in);

// A saved filter's page: its tasks (sorted and filtered already) or its notes.
struct FilterResultsInputs {
    QString listKey;
    QList<Task> tasks;
    QList<models::Note> notes;
    bool notesShown = false;
    // The completed list has older pages: its "Show older" ends the tasks.
    bool showOlder = false;
    ListChoices choices;
};
// No rows: the notice slot for the page's empty view.
[[nodiscard]] ViewContent filterResultsContent(const FilterResultsInputs &in);

struct TomorrowInputs {
    LocalDate anchor;
    QList<Task> tasks;
    QList<Task> completed;
    bool eventsShown = false;
    ListChoices choices;
};
[[nodiscard]] ViewContent tomorrowContent(const TomorrowInputs &in);

struct SomedayInputs {
    QList<Task> tasks;
    QList<Task> completed; // active-list tasks with a completion time and no date
    ListChoices choices;
};
[[nodiscard]] ViewContent somedayContent(const SomedayInputs &in);
// The Someday menu's count and section: completed tasks of the active list without any date,
// newest completion first.
[[nodiscard]] QList<Task> somedayCompleted(const QList<Task> &active);

struct Next7Inputs {
    LocalDate anchor;
    LocalDate today;
    task_views::TasksByDay tasksByDay;
    // Days that have at least one event not dismissed.
    QSet<LocalDate> eventDays;
    QList<Task> completed;
    ListChoices choices;
};
[[nodiscard]] ViewContent next7DaysContent(const Next7Inputs &in);
// The seven days after the anchor with every day that has tasks, ascending.
[[nodiscard]] QList<LocalDate> next7DaysRange(const LocalDate &anchor,
                                              const task_views::TasksByDay &tasksByDay);
// "Today", "Tomorrow", the weekday for 2 to 6 days ahead, "Next Week" for 7 (from `anchor`).
[[nodiscard]] QString next7DayLabel(const LocalDate &day, const LocalDate &anchor);
// "Mar 4".
[[nodiscard]] QString shortMonthDay(const LocalDate &day);
// "Thursday, Jan 15".
[[nodiscard]] QString weekdayMonthDay(const LocalDate &day);

// ---- Completed --------------------------------------------------------------------------

struct CompletedGroup {
    LocalDate day;
    QString label;
    QList<Task> tasks;
    friend bool operator==(const CompletedGroup &, const CompletedGroup &) = default;
};

// While more pages exist, the tasks of the oldest completion day present are held back, unless
// that day is the only one.
[[nodiscard]] QList<Task> dropPartialOldestDay(const QList<Task> &completed, bool hasMore);
// By local completion day, newest first: "Today", "Yesterday", else "Thu, Jan 15" (and the
// year when not this year).
[[nodiscard]] QList<CompletedGroup> groupCompletedByDay(const QList<Task> &shown,
                                                        const LocalDate &today);
// "Thu, Jan 15", with ", 2025" when not the year of `today`.
[[nodiscard]] QString longDateLabel(const LocalDate &day, const LocalDate &today);

struct CompletedInputs {
    QList<Task> filtered; // filteredCompletedTasksProvider
    bool hasMore = false;
    bool loadingMore = false;
    bool dayLimitSet = false;
    LocalDate today;
    ListChoices choices;
};
// The list page; an empty page (nothing loaded, no day limit, no more pages) gives the
// empty card as its notice.
[[nodiscard]] ViewContent completedContent(const CompletedInputs &in);
// "120 of 1,204".
[[nodiscard]] QString loadedOfTotal(qint64 loaded, qint64 total);

} // namespace task_lists
