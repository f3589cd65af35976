/*
 * Puts a tree of list, rows and row parts over the painted list, since rows have no widgets of
 * their own. Rows are named by item key and parts by key and part kind, and both look up the
 * present index at each call, so an interface survives a change of items and turns invalid when
 * its key is gone. Names, rectangles and states are read from the view on demand. Presses go back
 * through the view's pressRowPart, the entry point that takes a key instead of a pointer position.
 */
#include "app/features/task_lists/ui/task_list_accessible.h"

#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/features/task_lists/state/board_card.h"
#include "app/features/task_lists/state/note_card_text.h"
#include "app/features/task_lists/state/row_text.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "toolkit/time/today.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace task_lists {

namespace {

QString rowName(const TaskListView &view, int index)
{
    // The kind is tested first because the note branch reads item.note and the last branch reads
    // item.task. Callers must pass the index of a task or note row; other kinds carry neither.
    const ListItem &item = view.items()[index];
    if (item.kind == ItemKind::note)
        return noteCardLabel(*item.note, toolkit::time::clock().now());
    if (view.isCardMode() && item.task)
        return boardCardSpokenLabel(*item.task, toolkit::time::cachedToday());
    return taskSemanticsLabel(*item.task, item.row.completedRow, item.row.selectionMode,
                              item.row.selected, toolkit::time::cachedToday());
}

class PartAccessible final : public interaction::PaintedElementAccessible<TaskListView> {
public:
    PartAccessible(TaskListView *view, QString key, RowPart part)
        : PaintedElementAccessible(view), m_key(std::move(key)), m_part(part)
    {
    }

    // A part exists while its row is listed, laid out and still offers that part. When a row
    // enters selection mode and loses its checkbox, the old checkbox interface therefore turns
    // invalid.
    bool isValid() const override { return bool(part()); }
    // The row it belongs to, not the list.
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        const std::optional<RowHit> hit = part();
        return hit ? hit->label : QString();
    }
    QRect rect() const override
    {
        if (!m_owner)
            return {};
        return onScreen(m_owner->viewport(), m_owner->partRect(m_owner->indexOfKey(m_key), m_part));
    }
    QAccessible::Role role() const override
    {
        return m_part == RowPart::checkbox ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (m_part == RowPart::checkbox && m_owner) {
            const int index = m_owner->indexOfKey(m_key);
            const ListItem &item = m_owner->items()[index];
            s.checkable = true;
            s.checked = item.task->completedAt || item.row.completedRow;
        }
        return s;
    }

private:
    void press() override { m_owner->pressRowPart(m_key, m_part); }
    // Searches the painter's present parts again at each call, because label and place change with
    // the task. Nullopt covers a gone view, an unlisted key, a row without geometry and a part the
    // row does not have now.
    std::optional<RowHit> part() const
    {
        if (!m_owner)
            return std::nullopt;
        const int index = m_owner->indexOfKey(m_key);
        const RowGeometry *geometry = m_owner->geometryOf(index);
        if (!geometry)
            return std::nullopt;
        for (const RowHit &hit : m_owner->rowParts(index))
            if (hit.part == m_part)
                return hit;
        return std::nullopt;
    }

    QString m_key;
    RowPart m_part;
};

// A row with its pressable parts as children.
class RowAccessible final : public interaction::PaintedElementAccessible<TaskListView> {
public:
    RowAccessible(TaskListView *view, QString key) : PaintedElementAccessible(view), m_key(std::move(key)) {}

    bool isValid() const override { return index() >= 0; }
    QAccessibleInterface *child(int i) const override
    {
        const QList<RowPart> parts = childParts();
        if (i < 0 || i >= parts.size())
            return nullptr;
        return partInterface(parts[i]);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Tests the children in order and returns the first one holding the screen point; a point
        // on the row beside its parts gives null.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    int childCount() const override { return int(childParts().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        const int i = index();
        if (i < 0)
            return {};
        if (t == QAccessible::Name)
            return rowName(*m_owner, i);
        const ListItem &item = m_owner->items()[i];
        if (t == QAccessible::Description && m_owner->isCardMode() && item.task)
            return boardCardHint(*item.task);
        return {};
    }
    QRect rect() const override
    {
        const int i = index();
        return i >= 0 ? onScreen(m_owner->viewport(), m_owner->itemRect(i)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0)
            return s;
        s.focusable = true;
        s.focused = m_owner->hasFocus() && m_owner->currentIndex() == i;
        s.selectable = m_owner->items()[i].row.selectionMode;
        s.selected = m_owner->items()[i].row.selected;
        if (m_owner->isCardMode() && m_owner->items()[i].task) {
            s.checkable = true;
            s.checked = m_owner->items()[i].task->completedAt.has_value();
        }
        return s;
    }

    // Makes a part's interface at the first request and then hands out the same one by its stored
    // id. Qt's accessibility cache owns the registered object. The stable pointer matters:
    // indexOfChild compares pointers, which would not match if child made a new object at each
    // call.
    QAccessibleInterface *partInterface(RowPart part) const
    {
        auto it = m_parts.find(int(part));
        if (it == m_parts.end()) {
            auto *made = new PartAccessible(m_owner, m_key, part);
            it = m_parts.insert(int(part), QAccessible::registerAccessibleInterface(made));
        }
        return QAccessible::accessibleInterface(*it);
    }
    [[nodiscard]] const QString &key() const { return m_key; }

private:
    void press() override { m_owner->pressRowPart(m_key, RowPart::body); }
    int index() const { return m_owner ? m_owner->indexOfKey(m_key) : -1; }
    QList<RowPart> childParts() const
    {
        const int i = index();
        // Until a row is laid out it reports no children, since a part's label and place come from
        // the geometry.
        if (i < 0 || !m_owner->geometryOf(i))
            return {};
        const ListItem &item = m_owner->items()[i];
        QList<RowPart> parts;
        if (item.kind == ItemKind::note) {
            // The card's menu as a part of its own, beside the press of the row.
            parts << (item.row.selectionMode ? RowPart::selectionCircle : RowPart::more);
            return parts;
        }
        parts << (item.row.selectionMode ? RowPart::selectionCircle : RowPart::checkbox);
        // A row outside selection mode that is not completed has five children when the view
        // offers row buttons: checkbox, schedule, priority, move and more. Otherwise a task row
        // has one, its checkbox or its selection circle.
        if (!item.row.selectionMode && !item.row.completedRow && m_owner->offersRowButtons())
            parts << RowPart::schedule << RowPart::priority << RowPart::move << RowPart::more;
        return parts;
    }

    QString m_key;
    mutable QHash<int, QAccessible::Id> m_parts;
};

QAccessibleInterface *PartAccessible::parent() const
{
    if (!m_owner)
        return nullptr;
    // A part holds no pointer to its row, so the row is found among the list's children by key.
    // The cast skips children of another type, and null is returned once the row has left the
    // list.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_owner.data());
    for (int i = 0; list && i < list->childCount(); ++i)
        if (auto *row = dynamic_cast<RowAccessible *>(list->child(i)); row && row->key() == m_key)
            return row;
    return nullptr;
}

class ListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit ListAccessible(TaskListView *view) : KeyedListAccessible(view) {}

private:
    TaskListView *view() const { return static_cast<TaskListView *>(widget()); }
    QStringList rowKeys() const override
    {
        QStringList keys;
        // Headers, gaps, spaces and slots are left out, so a place among these keys is not an
        // index into the view's items.
        for (const ListItem &item : view()->items())
            if (item.kind == ItemKind::task || item.kind == ItemKind::note)
                keys << item.key;
        return keys;
    }
    QString currentKey() const override
    {
        const int current = view()->currentIndex();
        return current >= 0 ? view()->items()[current].key : QString();
    }
    QAccessibleInterface *makeRow(const QString &key) const override { return new RowAccessible(view(), key); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Qt calls a factory with class names from the object's meta-object, so the name must include
    // the namespace. Returning null leaves other objects to other factories.
    if (className == QLatin1String("task_lists::TaskListView") && object && object->isWidgetType())
        return new ListAccessible(static_cast<TaskListView *>(object));
    return nullptr;
}

} // namespace

void installTaskListAccessibility()
{
    // A local static is initialised once, however many list views are made, so the factory is not
    // installed again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace task_lists
