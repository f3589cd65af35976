/*
 * Gives screen readers a tree for a grid that paints its cells and items instead of making a
 * widget for each. installTimeGridAccessibility marks a widget and registers the factory, which
 * then wraps a marked header as a row of day cells and a marked hour area as a list of items. The
 * child objects store a place, plus the id for an item, and ask the owning widget for labels,
 * rectangles and focus at the time of the call. A press goes back to the owner, to openDay or
 * activateItem, so it runs the same actions as the mouse.
 */
#include "app/features/calendar/ui/time_grid_accessible.h"

#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/features/calendar/ui/time_grid_view.h"

#include <QAccessibleWidget>

namespace calendar {

namespace {

constexpr const char *kGridPart = "varnosetTimeGridPart";

class DayCellAccessible final : public interaction::PaintedElementAccessible<TimeGridHeader> {
public:
    DayCellAccessible(TimeGridHeader *owner, int column) : PaintedElementAccessible(owner), m_column(column) {}
    bool isValid() const override { return m_owner && m_column < m_owner->dayCount(); }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? m_owner->dayCellLabel(m_column) : QString();
    }
    QRect rect() const override { return m_owner ? onScreen(m_owner, m_owner->dayCellRect(m_column)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return {}; }

protected:
    void press() override { m_owner->openDay(m_column); }

private:
    int m_column;
};

class ItemAccessible final : public interaction::PaintedElementAccessible<TimeGridHours> {
public:
    ItemAccessible(TimeGridHours *owner, int column, int index, QString id)
        : PaintedElementAccessible(owner), m_column(column), m_index(index), m_id(std::move(id))
    {
    }
    // An item stands for its id: after a rebuild the same place may hold another.
    bool isValid() const override
    {
        // The tests run left to right and stop at the first failure, so a column or index left
        // over from a longer list is never used to read past the end.
        return m_owner && m_column < m_owner->columns().size() && m_index < m_owner->columns()[m_column].size() &&
               m_owner->columns()[m_column][m_index].id == m_id;
    }
    QString text(QAccessible::Text t) const override
    {
        // itemLabel indexes the lists without checking, so validity has to come first.
        return isValid() && t == QAccessible::Name ? m_owner->itemLabel(m_column, m_index) : QString();
    }
    QRect rect() const override
    {
        return isValid() ? onScreen(m_owner->viewport(),
                                    m_owner->itemRect(m_column, m_owner->columns()[m_column][m_index]).toRect())
                         : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        if (isValid() && m_owner->hasFocus()) {
            // focusedItem gives a position in time order, while this object knows its column and
            // index, so the position is translated through the same ordering before comparing. The
            // -1 for no focused item is ruled out first.
            const int at = m_owner->focusedItem();
            s.focused = at >= 0 && m_owner->itemsInTimeOrder()[at] == std::pair(m_column, m_index);
        }
        // itemRect already subtracts the scroll offset, so it compares directly with the
        // viewport's rectangle. An item scrolled out of view stays in the tree and is reported as
        // invisible.
        s.invisible = !isValid() || !m_owner->viewport()->rect().intersects(
                                        m_owner->itemRect(m_column, m_owner->columns()[m_column][m_index]).toRect());
        return s;
    }

protected:
    void press() override
    {
        if (isValid())
            m_owner->activateItem(m_column, m_index);
    }

private:
    int m_column;
    int m_index;
    QString m_id;
};

// Compares pointers, so it depends on child() handing out the same object for the same place. An
// object that is not among the children gives -1.
int indexAmongChildren(const QAccessibleInterface *parent, const QAccessibleInterface *child)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) == child)
            return i;
    return -1;
}

class HeaderAccessible final : public QAccessibleWidget {
public:
    explicit HeaderAccessible(TimeGridHeader *header) : QAccessibleWidget(header, QAccessible::Row) {}
    int childCount() const override { return header()->dayCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return m_children.get(QString::number(index), [&] { return new DayCellAccessible(header(), index); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override { return indexAmongChildren(this, child); }

private:
    TimeGridHeader *header() const { return static_cast<TimeGridHeader *>(widget()); }
    mutable interaction::PaintedChildren<QString> m_children;
};

class HoursAccessible final : public QAccessibleWidget {
public:
    explicit HoursAccessible(TimeGridHours *hours) : QAccessibleWidget(hours, QAccessible::List) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("Schedule") : QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(hours()->itemsInTimeOrder().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // Children are numbered by time order, the order Tab follows. focusItem sends its position
        // as the child index of the focus event, so the two must keep using the same list.
        const QList<std::pair<int, int>> order = hours()->itemsInTimeOrder();
        if (index < 0 || index >= order.size())
            return nullptr;
        const int column = order[index].first;
        const int at = order[index].second;
        const QString id = hours()->columns()[column][at].id;
        // The column is part of the key so that one id shown under two days gives two children,
        // each with its own rectangle.
        return m_children.get(QString::number(column) + QLatin1Char(':') + id,
                              [&] { return new ItemAccessible(hours(), column, at, id); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override { return indexAmongChildren(this, child); }

private:
    TimeGridHours *hours() const { return static_cast<TimeGridHours *>(widget()); }
    mutable interaction::PaintedChildren<QString> m_children;
};

// Returning nullptr leaves the object to Qt's other factories. The property is tested first, so
// unmarked widgets drop out before the casts.
QAccessibleInterface *timeGridFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->property(kGridPart).toBool())
        return nullptr;
    if (auto *header = dynamic_cast<TimeGridHeader *>(widget))
        return new HeaderAccessible(header);
    if (auto *hours = dynamic_cast<TimeGridHours *>(widget))
        return new HoursAccessible(hours);
    return nullptr;
}

} // namespace

void installTimeGridAccessibility(QWidget *part)
{
    // A function-local static is initialised once, so the factory is registered a single time
    // however many headers and hour areas call this.
    static const bool installed = [] {
        QAccessible::installFactory(timeGridFactory);
        return true;
    }();
    (void)installed;
    part->setProperty(kGridPart, true);
}

} // namespace calendar
