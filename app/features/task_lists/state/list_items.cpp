/*
 * Builds the items of a task view and reads the tasks back out of them. Each factory fills the
 * fields its kind uses and leaves the others at their defaults, so the readers test the kind
 * before they touch a task. Rows and gaps hold their RowList by shared pointer, and equality looks
 * through such pointers at the values, so a list built again from the same content compares equal.
 */
#include "app/features/task_lists/state/list_items.h"

#include <algorithm>

namespace task_lists {

namespace {

template <typename T>
bool sameValue(const std::shared_ptr<const T> &a, const std::shared_ptr<const T> &b)
{
    // Two nulls match and a single null does not. The pointer test comes first, so a shared object
    // matches without a comparison of its fields.
    return a == b || (a && b && *a == *b);
}

} // namespace

bool operator==(const ListItem &a, const ListItem &b)
{
    return a.kind == b.kind && a.key == b.key && sameValue(a.task, b.task) && sameValue(a.note, b.note)
        && a.row == b.row && a.header == b.header && a.gapIndex == b.gapIndex && a.gapAbove == b.gapAbove
        && a.gapBelow == b.gapBelow && a.height == b.height
        && a.fillsRest == b.fillsRest;
}

ListItem ListItem::space(QString key, int height)
{
    ListItem item;
    item.kind = ItemKind::space;
    item.key = std::move(key);
    item.height = height;
    return item;
}

ListItem ListItem::slot(QString key, bool fillsRest)
{
    ListItem item;
    item.kind = ItemKind::slot;
    item.key = std::move(key);
    item.fillsRest = fillsRest;
    return item;
}

ListItem ListItem::headerItem(QString key, HeaderInfo info)
{
    ListItem item;
    item.kind = ItemKind::header;
    item.key = std::move(key);
    item.header = std::move(info);
    return item;
}

ListItem ListItem::dayHeaderItem(QString key, HeaderInfo info)
{
    ListItem item = headerItem(std::move(key), std::move(info));
    item.kind = ItemKind::dayHeader;
    return item;
}

ListItem ListItem::taskRow(models::Task task, RowOptions options)
{
    ListItem item;
    item.kind = ItemKind::task;
    // The id goes into the key before the next line moves the task away.
    item.key = QStringLiteral("task:") + task.id;
    item.task = std::make_shared<const models::Task>(std::move(task));
    item.row = std::move(options);
    return item;
}

ListItem ListItem::noteRow(models::Note note, RowOptions options)
{
    ListItem item;
    item.kind = ItemKind::note;
    item.key = QStringLiteral("note:") + note.id;
    const auto blank = [](QStringView text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    };
    // Read before the note is moved below. A title of spaces counts as blank, and so does an empty
    // one, since all_of over no characters is true.
    item.hasPreview = !blank(note.title) && note.content && !blank(*note.content);
    item.note = std::make_shared<const models::Note>(std::move(note));
    item.row = std::move(options);
    return item;
}

// `list` must not be null: its ids and key are read here before the pointer moves into the row.
// For list key "p1", first row "a" and index 2 the key is "gap:p1:a:2"; an empty list leaves the
// middle part empty.
ListItem ListItem::gap(std::shared_ptr<const RowList> list, int index)
{
    ListItem item;
    item.kind = ItemKind::gap;
    const QString first = list->ids.isEmpty() ? QString() : list->ids.first();
    item.key = QStringLiteral("gap:") + list->listKey + QLatin1Char(':') + first
             + QLatin1Char(':') + QString::number(index);
    item.gapIndex = index;
    item.row.list = std::move(list);
    return item;
}

QStringList taskIdsOf(const QList<ListItem> &items)
{
    QStringList ids;
    for (const ListItem &item : items)
        if (item.kind == ItemKind::task && item.task)
            ids << item.task->id;
    return ids;
}

QList<QList<models::Task>> shownTaskLists(const QList<ListItem> &items)
{
    QList<QList<models::Task>> lists;
    const RowList *current = nullptr;
    for (const ListItem &item : items) {
        if (item.kind != ItemKind::task || item.row.completedRow || !item.row.list)
            continue;
        // Compared by value, so rows with separate but equal RowLists stay in one group. Only the
        // last group is looked at: rows of lists A, B, A give three groups, while a gap or header
        // between two rows of A does not split them.
        if (!current || !(*current == *item.row.list)) {
            lists.append(QList<models::Task>());
            current = item.row.list.get();
        }
        lists.last().append(*item.task);
    }
    return lists;
}

} // namespace task_lists
