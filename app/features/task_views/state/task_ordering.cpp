/*
 * Orders and filters tasks and notes, builds list keys and picks an emoji from the start of a
 * text. A sort option becomes either a comparator handed to stableSortedBySortOrder or, for the
 * alphabetical options, precomputed keys in sortedByDisplayTitle. Both sort pointers into the
 * caller's list, break ties by ascending sortOrder and then by input position, and copy the items
 * into a new list at the end. Alphabetical options must be split off before taskSortComparator is
 * asked, because it throws for them.
 */
#include "app/features/task_views/state/task_ordering.h"

#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace task_views {

namespace {

using models::NoteSortOption;
using models::TaskPriority;
using models::TaskPriorityFilter;
using models::TaskSortOption;

int priorityWeight(TaskPriority priority)
{
    return static_cast<int>(priority); // none 0, low 1, medium 2, high 3
}

int ascendingRank(TaskPriority priority)
{
    // With 999 for none, the ascending order runs low, medium, high, none; the plain weight 0
    // would put tasks without a priority first.
    return priority == TaskPriority::none ? 999 : priorityWeight(priority);
}

// Due dates first, earliest or latest first; tasks without one always last.
TaskComparator byDueDate(bool descending)
{
    return [descending](const Task &a, const Task &b) {
        // Handled before the direction is looked at, so descending cannot move undated tasks to
        // the front. Two undated tasks compare as equal and fall through to sortOrder.
        if (!a.dueDate || !b.dueDate)
            return a.dueDate.has_value() && !b.dueDate.has_value();
        return descending ? b.dueDate->isBefore(*a.dueDate) : a.dueDate->isBefore(*b.dueDate);
    };
}

template<typename Item, typename Less>
QList<Item> stableSortedBySortOrder(const QList<Item> &items, const Less &less)
{
    // Places are sorted, not the records: a move of a record is a dozen strings.
    std::vector<const Item *> order;
    order.reserve(std::size_t(items.size()));
    for (const Item &item : items)
        order.push_back(&item);
    // The comparator is asked both ways round, since only two refusals mean a tie that sortOrder
    // may decide. For the manual option it always refuses, which makes sortOrder the whole order.
    std::stable_sort(order.begin(), order.end(), [&less](const Item *a, const Item *b) {
        if (less(*a, *b))
            return true;
        if (less(*b, *a))
            return false;
        return a->sortOrder < b->sortOrder;
    });
    QList<Item> sorted;
    sorted.reserve(items.size());
    for (const Item *item : order)
        sorted.append(*item);
    return sorted;
}

// Keys computed once per item: the display text is a regular-expression rewrite.
template<typename Item>
QList<Item> sortedByDisplayTitle(const QList<Item> &items, bool descending)
{
    std::vector<std::pair<QString, const Item *>> keyed;
    keyed.reserve(std::size_t(items.size()));
    for (const Item &item : items)
        keyed.emplace_back(displayTitleKey(item.title), &item);
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
        // QString's operator< compares UTF-16 code units, with no collation.
        const int order = QString::compare(a.first, b.first, Qt::CaseSensitive);
        // Descending flips the title comparison alone; reversing the finished list instead would
        // also reverse the sortOrder of equal titles.
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return a.second->sortOrder < b.second->sortOrder;
    });
    QList<Item> sorted;
    sorted.reserve(items.size());
    for (const auto &pair : keyed)
        sorted.append(*pair.second);
    return sorted;
}

// The end of the mention link at `at` ("[[[label]]](kind:id)", "[#label](kind:id)" or
// "[@label](kind:id)", as mention_text reads them), or -1; its label in `label`.
qsizetype mentionLinkEnd(QStringView text, qsizetype at, QStringView &label)
{
    // For "[#Home](tag:7)" at 0, open is 2, the ']' is at 6, the label is "Home" and close is 8;
    // the colon at 11 and the ')' at 13 give the result 14, one past the link.
    const qsizetype n = text.size();
    qsizetype open = -1;
    qsizetype close = -1; // after the label's ']' run and the '('
    if (text.mid(at).startsWith(u"[[[")) {
        open = at + 3;
        const qsizetype end = text.indexOf(u']', open);
        // One test covers both a missing ']' (-1) and an empty label (end equal to open).
        if (end <= open || !text.mid(end).startsWith(u"]]]("))
            return -1;
        label = text.mid(open, end - open);
        close = end + 4;
    } else if (at + 1 < n && (text[at + 1] == u'#' || text[at + 1] == u'@')) {
        open = at + 2;
        const qsizetype end = text.indexOf(u']', open);
        if (end <= open || end + 1 >= n || text[end + 1] != u'(')
            return -1;
        label = text.mid(open, end - open);
        close = end + 2;
    } else {
        return -1;
    }
    const qsizetype colon = text.indexOf(u':', close);
    // Rejects a missing colon as well as an empty kind; the next check does the same for the ')'
    // and the id.
    if (colon <= close)
        return -1;
    const qsizetype paren = text.indexOf(u')', colon + 1);
    if (paren <= colon + 1)
        return -1;
    return paren + 1;
}

bool hasEmojiProperty(uint codePoint)
{
    // The broader Emoji property also covers digits and '#', so testing for it would take the
    // first character of "1st" for an icon.
    const auto c = static_cast<UChar32>(codePoint);
    return u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION)
        || u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR);
}

} // namespace

// The display text of mention_text's mentionPlainText, read by hand: its regular expression
// costs more than the whole sort of a long list.
QString displayTitleKey(const QString &title)
{
    // Both link forms contain "](", so a title without it can skip the scan.
    if (!title.contains(QLatin1String("](")))
        return title.toLower();
    const QStringView text(title);
    QString shown;
    shown.reserve(title.size());
    qsizetype plainFrom = 0;
    for (qsizetype at = text.indexOf(u'['); at >= 0 && at < text.size();) {
        QStringView label;
        const qsizetype end = mentionLinkEnd(text, at, label);
        if (end < 0) {
            // A bracket that opens no link stays ordinary text: plainFrom is left alone, and the
            // next copy includes it. "[x] [@Al](user:1)" fails at 0, matches at 4 and becomes "[x]
            // @al".
            at = text.indexOf(u'[', at + 1);
            continue;
        }
        shown += text.mid(plainFrom, at - plainFrom);
        shown += QLatin1Char('@');
        shown += label;
        plainFrom = end;
        at = text.indexOf(u'[', end);
    }
    shown += text.mid(plainFrom);
    return shown.toLower();
}

TaskComparator taskSortComparator(TaskSortOption option)
{
    switch (option) {
    case TaskSortOption::manual:
        return [](const Task &, const Task &) { return false; };
    case TaskSortOption::dueDate:
        return byDueDate(false);
    case TaskSortOption::dueDateDesc:
        return byDueDate(true);
    case TaskSortOption::priority:
        return [](const Task &a, const Task &b) {
            return priorityWeight(a.priority) > priorityWeight(b.priority);
        };
    case TaskSortOption::priorityAsc:
        return [](const Task &a, const Task &b) {
            return ascendingRank(a.priority) < ascendingRank(b.priority);
        };
    case TaskSortOption::dateCreated:
        return [](const Task &a, const Task &b) { return b.createdAt.isBefore(a.createdAt); };
    case TaskSortOption::dateCreatedAsc:
        return [](const Task &a, const Task &b) { return a.createdAt.isBefore(b.createdAt); };
    case TaskSortOption::alphabetical:
    case TaskSortOption::alphabeticalDesc:
        break;
    }
    // Also reached by a value that matches no enumerator, so the function never returns an empty
    // comparator.
    throw std::invalid_argument("alphabetical sorts go through _sortedByDisplayTitle");
}

QList<Task> sortTasksBy(const QList<Task> &tasks, TaskSortOption option)
{
    if (option == TaskSortOption::alphabetical || option == TaskSortOption::alphabeticalDesc)
        return sortedByDisplayTitle(tasks, option == TaskSortOption::alphabeticalDesc);
    return stableSortedBySortOrder(tasks, taskSortComparator(option));
}

QList<Task> filterTasksByPriority(const QList<Task> &tasks, TaskPriorityFilter filter)
{
    if (filter == TaskPriorityFilter::all)
        return tasks;
    // The match is exact, not a minimum: medium leaves out high tasks too. Tasks without a
    // priority show only under the all filter.
    const TaskPriority admitted = filter == TaskPriorityFilter::high ? TaskPriority::high
        : filter == TaskPriorityFilter::medium                       ? TaskPriority::medium
                                                                     : TaskPriority::low;
    QList<Task> kept;
    for (const Task &task : tasks)
        if (task.priority == admitted)
            kept.append(task);
    return kept;
}

QList<Task> sortedFilteredTasks(const QList<Task> &tasks, TaskSortOption option,
                                TaskPriorityFilter filter)
{
    // Filtering appends in input order, so the sorted order survives it.
    return filterTasksByPriority(sortTasksBy(tasks, option), filter);
}

TaskSortOption defaultTaskSortFor(const QString &listKey)
{
    return listKey.startsWith(QStringLiteral("project_")) ? TaskSortOption::manual
                                                           : TaskSortOption::priority;
}

QList<Note> sortNotesBy(const QList<Note> &notes, NoteSortOption option)
{
    using Less = std::function<bool(const Note &, const Note &)>;
    // Every case that reaches the final sort must assign this; an empty std::function throws
    // std::bad_function_call as soon as two notes are compared.
    Less less;
    switch (option) {
    case NoteSortOption::alphabetical:
    case NoteSortOption::alphabeticalDesc:
        return sortedByDisplayTitle(notes, option == NoteSortOption::alphabeticalDesc);
    case NoteSortOption::manual:
        less = [](const Note &, const Note &) { return false; };
        break;
    case NoteSortOption::dateModified:
        less = [](const Note &a, const Note &b) { return b.updatedAt.isBefore(a.updatedAt); };
        break;
    case NoteSortOption::dateModifiedAsc:
        less = [](const Note &a, const Note &b) { return a.updatedAt.isBefore(b.updatedAt); };
        break;
    case NoteSortOption::dateCreated:
        less = [](const Note &a, const Note &b) { return b.createdAt.isBefore(a.createdAt); };
        break;
    case NoteSortOption::dateCreatedAsc:
        less = [](const Note &a, const Note &b) { return a.createdAt.isBefore(b.createdAt); };
        break;
    }
    return stableSortedBySortOrder(notes, less);
}

QString projectViewKey(const QString &projectId)
{
    // The prefix must stay the one defaultTaskSortFor tests, or projects would lose their manual
    // default order.
    return QStringLiteral("project_") + projectId;
}

QString areaViewKey(const QString &areaId)
{
    return QStringLiteral("area_") + areaId;
}

std::optional<QString> emojiIconOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // Only the first grapheme cluster is examined and returned, so an emoji joined from several
    // code points stays whole and any text after it is dropped. Without a boundary to go by, the
    // whole text is taken.
    const QString first = text.left(end > 0 ? end : text.size());
    bool marked = false;
    for (const uint codePoint : first.toUcs4()) {
        if (hasEmojiProperty(codePoint))
            return first;
        // Characters shown as text by default count only with a mark: U+FE0F, the emoji variation
        // selector, or U+20E3, the enclosing keycap. A heart U+2764 alone gives none, while U+2764
        // U+FE0F is returned as the icon.
        marked = marked || codePoint == 0xFE0F || codePoint == 0x20E3;
    }
    if (marked)
        return first;
    return std::nullopt;
}

} // namespace task_views
