/*
 * Turns the view menu's enum values into labels and glyphs, lists the choices in a fixed order,
 * and decides which layout a list shows and whether its view differs from the default. The
 * functions depend on their arguments alone; the two choice lists are built once and handed out by
 * reference. offeredLayouts maps a list key to the layouts that shownMode checks a stored mode
 * against, and viewOptionsActive judges a state that the caller has filled in.
 */
#include "app/features/task_lists/state/view_options.h"

namespace task_lists {

QString viewModeLabel(TaskViewMode mode)
{
    switch (mode) {
    case TaskViewMode::list:
        return QStringLiteral("List");
    case TaskViewMode::board:
        return QStringLiteral("Board");
    case TaskViewMode::calendar:
        return QStringLiteral("Calendar");
    }
    // A value without a case gets an empty label. The switch has no default, so a compiler that
    // checks enum switches can point out a new mode left unhandled.
    return {};
}

char32_t viewModeGlyph(TaskViewMode mode)
{
    switch (mode) {
    case TaskViewMode::list:
        // Above 0xFFFF, so this takes two UTF-16 units: a caller must convert it as a whole code
        // point, not squeeze it into one QChar.
        return 0xF028A;
    case TaskViewMode::board:
        return 0xF0284;
    case TaskViewMode::calendar:
        return 0xF5FF;
    }
    return 0;
}

QString sortOptionLabel(TaskSortOption option)
{
    const auto with = [](const char *label, const char *direction) {
        return QString::fromUtf8(label) + QStringLiteral(" · ") + QString::fromUtf8(direction);
    };
    switch (option) {
    case TaskSortOption::manual:
        return QStringLiteral("Manual");
    case TaskSortOption::dueDate:
        return with("Due Date", "Earliest first");
    case TaskSortOption::dueDateDesc:
        return with("Due Date", "Latest first");
    case TaskSortOption::priority:
        return with("Priority", "High to low");
    case TaskSortOption::priorityAsc:
        return with("Priority", "Low to high");
    case TaskSortOption::alphabetical:
        return with("Name", "A to Z");
    case TaskSortOption::alphabeticalDesc:
        return with("Name", "Z to A");
    case TaskSortOption::dateCreated:
        return with("Created", "Newest first");
    case TaskSortOption::dateCreatedAsc:
        return with("Created", "Oldest first");
    }
    return {};
}

char32_t sortOptionGlyph(TaskSortOption option)
{
    switch (option) {
    case TaskSortOption::manual:
        return 0xE207;
    case TaskSortOption::dueDate:
    case TaskSortOption::dueDateDesc:
        // Both directions share this glyph, as they do for name and created, so only the label
        // tells them apart; the two priority sorts have a glyph each.
        return 0xE23E;
    case TaskSortOption::priority:
        return 0xE28E;
    case TaskSortOption::priorityAsc:
        return 0xF07B;
    case TaskSortOption::alphabetical:
    case TaskSortOption::alphabeticalDesc:
        return 0xE5D3;
    case TaskSortOption::dateCreated:
    case TaskSortOption::dateCreatedAsc:
        return 0xE050;
    }
    return 0;
}

const QList<TaskSortOption> &sortOptions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new sort needs an entry here as well as a label and a glyph.
    static const QList<TaskSortOption> options{
        TaskSortOption::manual,       TaskSortOption::dueDate,          TaskSortOption::dueDateDesc,
        TaskSortOption::priority,     TaskSortOption::priorityAsc,      TaskSortOption::alphabetical,
        TaskSortOption::alphabeticalDesc, TaskSortOption::dateCreated, TaskSortOption::dateCreatedAsc};
    return options;
}

QString priorityFilterLabel(TaskPriorityFilter filter)
{
    switch (filter) {
    case TaskPriorityFilter::all:
        return QStringLiteral("All");
    case TaskPriorityFilter::high:
        return QStringLiteral("High");
    case TaskPriorityFilter::medium:
        return QStringLiteral("Medium");
    case TaskPriorityFilter::low:
        return QStringLiteral("Low");
    }
    return {};
}

const QList<TaskPriorityFilter> &priorityFilters()
{
    static const QList<TaskPriorityFilter> filters{TaskPriorityFilter::all, TaskPriorityFilter::high,
                                                   TaskPriorityFilter::medium, TaskPriorityFilter::low};
    return filters;
}

QList<TaskViewMode> offeredLayouts(const QString &listKey)
{
    if (listKey == QStringLiteral("today") || listKey == QStringLiteral("tomorrow")
        || listKey == QStringLiteral("next7days"))
        return {TaskViewMode::list, TaskViewMode::board, TaskViewMode::calendar};
    // With no layouts offered, shownMode falls back to the list whatever mode is stored.
    return {};
}

TaskViewMode shownMode(std::optional<TaskViewMode> stored, const QList<TaskViewMode> &offered)
{
    // A stored mode can be one the list does not offer: a stored board with an empty offer gives
    // the list. The stored value itself is left as it is.
    if (stored && offered.contains(*stored))
        return *stored;
    return TaskViewMode::list;
}

bool viewOptionsActive(const ViewState &state)
{
    if (state.mode != TaskViewMode::list)
        return true;
    // The sort is compared with the list's own default, not a fixed one: due date is inactive
    // where defaultSort is due date, and active where it is priority.
    return state.filter != TaskPriorityFilter::all || state.sort != state.defaultSort
        || state.showCompleted;
}

} // namespace task_lists
