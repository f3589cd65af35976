/*
 * Exposes the goals list and the card grid to assistive technology as one tree: the view, its goal
 * rows, and the pressable parts of each row. The factory recognises either view by object name,
 * and the small helpers at the top hide which of the two is being asked. Rows and parts store a
 * goal id instead of a position and look the row up again on each query, so they survive
 * reordering and turn invalid once their goal is gone. Reading goes straight to the view's rows,
 * while a press goes up the widget parents to the GoalsScreen.
 */
#include "app/features/goals/ui/goal_list_accessible.h"

#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/goals/ui/goal_card_grid.h"
#include "app/features/goals/ui/goals_screen.h"

#include <QAccessibleWidget>
#include <QHash>

namespace goals {

namespace {

using Owner = QAbstractScrollArea;

// The list and the grid seen alike: their goal rows, where each shows and where its parts are.
const GoalCardGrid *gridOf(const Owner *owner)
{
    // The object name is all that justifies the static_cast, so "goalsGrid" may be given to a
    // GoalCardGrid and nothing else. A null owner also gives nullptr, which the helpers below
    // would take to mean the list, so they need a live owner.
    return owner && owner->objectName() == QLatin1String("goalsGrid") ? static_cast<const GoalCardGrid *>(owner)
                                                                       : nullptr;
}

const QList<GoalListRow> &rowsOf(const Owner *owner)
{
    if (const GoalCardGrid *grid = gridOf(owner))
        return grid->rows();
    // The list's model must be the GoalRowsModel itself; a proxy model set in between would make
    // this cast invalid.
    return static_cast<const GoalRowsModel *>(static_cast<const QListView *>(owner)->model())->rows();
}

QRect rowRectOf(const Owner *owner, int row)
{
    if (const GoalCardGrid *grid = gridOf(owner))
        return grid->rowRect(row);
    const auto *list = static_cast<const QListView *>(owner);
    // Viewport coordinates, which is why callers pass the result through onScreen() with the
    // viewport.
    return list->visualRect(list->model()->index(row, 0));
}

QRect partRectOf(const Owner *owner, const GoalListRow &row, const QRect &rect, GoalRowPart part)
{
    return gridOf(owner) ? GoalCardGrid::partRect(row, rect, part) : GoalRowDelegate::partRect(row, rect, part);
}

int currentRowOf(const Owner *owner)
{
    if (const GoalCardGrid *grid = gridOf(owner))
        return grid->currentRow();
    // Without a current index this is -1, which matches no row.
    return static_cast<const QListView *>(owner)->currentIndex().row();
}

GoalsScreen *screenOf(const Owner *owner)
{
    // The search starts at the parent and gives nullptr outside a GoalsScreen, in which case a
    // press does nothing.
    for (QWidget *up = owner ? owner->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto *screen = dynamic_cast<GoalsScreen *>(up))
            return screen;
    return nullptr;
}

// Finds the position among all rows, headers included: with goal A, a header and goal B, the key
// of B gives 2. This is the numbering that the model, the grid and the screen share. Gives -1 when
// no goal has the key.
int rowOfKey(const Owner *owner, const QString &key)
{
    const QList<GoalListRow> &rows = rowsOf(owner);
    for (int row = 0; row < rows.size(); ++row) {
        const GoalListRow &item = rows.at(row);
        if (item.kind == GoalListRow::Kind::goal && item.goal.id == key)
            return row;
    }
    return -1;
}

// The name tells what a press will do, not the present state: a completed goal reads "Mark goal
// incomplete", and an expanded one ends in ", Hide sub-goals".
QString partName(const GoalListRow &row, GoalRowPart part)
{
    switch (part) {
    case GoalRowPart::completion:
        return row.goal.completedAt ? QStringLiteral("Mark goal incomplete") : QStringLiteral("Mark goal complete");
    case GoalRowPart::replay:
        return QStringLiteral("Replay celebration");
    case GoalRowPart::subgoals:
        return subgoalCountText(row.subgoalCount) + (row.expanded ? QStringLiteral(", Hide sub-goals")
                                                                  : QStringLiteral(", Show sub-goals"));
    case GoalRowPart::handle:
        return QStringLiteral("Reorder goal");
    case GoalRowPart::none:
        break;
    }
    return {};
}

class PartAccessible final : public interaction::PaintedElementAccessible<Owner> {
public:
    PartAccessible(Owner *list, QString key, GoalRowPart part)
        : PaintedElementAccessible(list), m_key(std::move(key)), m_part(part)
    {
    }

    bool isValid() const override { return row() != nullptr; }
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override
    {
        const GoalListRow *item = row();
        return t == QAccessible::Name && item ? partName(*item, m_part) : QString();
    }
    QRect rect() const override
    {
        const GoalListRow *item = row();
        if (!item)
            return {};
        // A non-null item already proves that the owner is alive and the key is present, so these
        // lookups need no checks of their own.
        const QRect rowRect = rowRectOf(m_owner, rowOfKey(m_owner, m_key));
        return onScreen(m_owner->viewport(), partRectOf(m_owner, *item, rowRect, m_part));
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const GoalListRow *item = row();
        // Only the sub-goal chip opens and closes something. Expanded and collapsed are set as
        // opposites so that a reader can announce either one.
        if (item && m_part == GoalRowPart::subgoals) {
            s.expandable = true;
            s.expanded = item->expanded;
            s.collapsed = !item->expanded;
        }
        return s;
    }

private:
    void press() override
    {
        // The position is looked up at the moment of the press, since rows may have moved after
        // this interface was handed out.
        if (GoalsScreen *screen = screenOf(m_owner))
            screen->pressPart(rowOfKey(m_owner, m_key), m_part);
    }
    // The pointer leads into the view's current rows, so use it within one query and never store
    // it.
    const GoalListRow *row() const
    {
        if (!m_owner)
            return nullptr;
        const int at = rowOfKey(m_owner, m_key);
        return at >= 0 ? &rowsOf(m_owner).at(at) : nullptr;
    }

    QString m_key;
    GoalRowPart m_part;
};

// A goal row with its pressable parts as children.
class RowAccessible final : public interaction::PaintedElementAccessible<Owner> {
public:
    RowAccessible(Owner *list, QString key) : PaintedElementAccessible(list), m_key(std::move(key)) {}

    bool isValid() const override { return index() >= 0; }
    QAccessibleInterface *child(int i) const override
    {
        const QList<GoalRowPart> parts = childParts();
        if (i < 0 || i >= parts.size())
            return nullptr;
        // Cached by part and not by child index, because indices shift: when the handle
        // disappears, the part at 1 moves to 0 yet keeps its interface and id.
        auto it = m_parts.find(int(parts[i]));
        if (it == m_parts.end())
            it = m_parts.insert(int(parts[i]),
                                QAccessible::registerAccessibleInterface(new PartAccessible(m_owner, m_key, parts[i])));
        return QAccessible::accessibleInterface(*it);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Takes screen coordinates, as rect() does; where parts overlap, the first in child order
        // wins.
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
        return t == QAccessible::Name && i >= 0 ? goalRowAccessibleName(rowsOf(m_owner).at(i)) : QString();
    }
    QRect rect() const override
    {
        const int i = index();
        return i >= 0 ? onScreen(m_owner->viewport(), rowRectOf(m_owner, i)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0)
            return s;
        s.focusable = true;
        // Keyboard focus stays on the view itself, so a row counts as focused when the view has
        // focus and the row is its current one.
        s.focused = m_owner->hasFocus() && currentRowOf(m_owner) == i;
        return s;
    }
    ~RowAccessible() override
    {
        // The parts were registered by child(), so their ids are released here; otherwise they
        // would stay in Qt's accessibility cache after their row.
        for (const QAccessible::Id id : std::as_const(m_parts))
            QAccessible::deleteAccessibleInterface(id);
    }
    [[nodiscard]] const QString &key() const { return m_key; }

private:
    void press() override
    {
        if (GoalsScreen *screen = screenOf(m_owner))
            screen->openRow(index());
    }
    int index() const { return m_owner ? rowOfKey(m_owner, m_key) : -1; }
    // Sets the child order that child(), childCount() and indexOfChild() rely on: the handle first
    // if the row has one, then the row's buttons. A missing row has no children.
    QList<GoalRowPart> childParts() const
    {
        const int i = index();
        if (i < 0)
            return {};
        const GoalListRow &row = rowsOf(m_owner).at(i);
        QList<GoalRowPart> parts;
        if (row.handle)
            parts << GoalRowPart::handle;
        return parts + goalRowButtons(row);
    }

    QString m_key;
    // Mutable because the const child() fills it on demand.
    mutable QHash<int, QAccessible::Id> m_parts;
};

// Defined down here because it needs the complete RowAccessible. It searches the list's own
// children, so the parent is the same object the list hands out and not a second interface for
// that row.
QAccessibleInterface *PartAccessible::parent() const
{
    if (!m_owner)
        return nullptr;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_owner.data());
    for (int i = 0; list && i < list->childCount(); ++i)
        if (auto *row = dynamic_cast<RowAccessible *>(list->child(i)); row && row->key() == m_key)
            return row;
    return nullptr;
}

// The goal rows, each a list item; the "COMPLETED" header and the summary are not rows.
class ListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit ListAccessible(Owner *view) : KeyedListAccessible(view) {}

private:
    Owner *list() const { return static_cast<Owner *>(widget()); }
    // Headers are left out, so positions here can differ from row numbers: goal A, a header and
    // goal B give two keys, with B at 1 although it is row 2.
    QStringList rowKeys() const override
    {
        QStringList keys;
        for (const GoalListRow &row : rowsOf(list()))
            if (row.kind == GoalListRow::Kind::goal)
                keys << row.goal.id;
        return keys;
    }
    QString currentKey() const override
    {
        const QList<GoalListRow> &rows = rowsOf(list());
        const int current = currentRowOf(list());
        // A current row that is missing, out of range or not a goal has no key to report.
        if (current < 0 || current >= rows.size() || rows.at(current).kind != GoalListRow::Kind::goal)
            return QString();
        return rows.at(current).goal.id;
    }
    QAccessibleInterface *makeRow(const QString &key) const override { return new RowAccessible(list(), key); }
};

// Qt offers an object's class name and then those of its base classes, so a subclass is still
// caught under the Qt class named here. Returning nullptr leaves other widgets to the remaining
// factories. The grid's name must match the one gridOf() tests.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QListView") && object && object->objectName() == QLatin1String("goalsList"))
        return new ListAccessible(static_cast<QListView *>(object));
    if (className == QLatin1String("QAbstractScrollArea") && object && object->objectName() == QLatin1String("goalsGrid"))
        return new ListAccessible(static_cast<QAbstractScrollArea *>(object));
    return nullptr;
}

} // namespace

void installGoalListAccessibility()
{
    // The initialiser of a function-local static runs on the first call alone, so later calls do
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace goals
