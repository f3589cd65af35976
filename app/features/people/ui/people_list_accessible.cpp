#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/features/people/ui/people_list_view.h"

#include <QAccessibleWidget>

namespace people {

namespace {

using Kind = PeopleListRow::Kind;

// One painted row, found again by its key whatever the list became meanwhile.
class RowAccessible final : public interaction::PaintedElementAccessible<PeopleListView> {
public:
    RowAccessible(PeopleListView *list, QString key) : PaintedElementAccessible(list), m_key(std::move(key)) {}

    bool isValid() const override { return index() >= 0; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_owner->accessibleNameOf(index()) : QString();
    }
    QRect rect() const override
    {
        const int i = index();
        return i >= 0 ? onScreen(m_owner->viewport(), m_owner->rowRect(i)) : QRect();
    }
    QAccessible::Role role() const override { return header() ? QAccessible::StaticText : QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0 || header())
            return s;
        s.focusable = true;
        s.focused = m_owner->hasFocus() && m_owner->currentRow() == i;
        s.offscreen = !m_owner->viewport()->rect().intersects(m_owner->rowRect(i));
        return s;
    }
    QStringList actionNames() const override { return header() ? QStringList() : QStringList{pressAction()}; }

private:
    void press() override
    {
        const int i = index();
        if (i >= 0 && !header() && m_owner->onActivate)
            m_owner->onActivate(m_owner->rows().at(i));
    }
    int index() const { return m_owner ? m_owner->rowOfKey(m_key) : -1; }
    bool header() const
    {
        const int i = index();
        return i >= 0 && m_owner->rows().at(i).kind == Kind::groupHeader;
    }

    QString m_key;
};

class ListAccessible final : public QAccessibleWidget {
public:
    explicit ListAccessible(PeopleListView *view) : QAccessibleWidget(view, QAccessible::List) {}

    int childCount() const override { return list()->rowCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= list()->rowCount())
            return nullptr;
        const QString key = list()->rows().at(index).key();
        return m_rows.get(key, [&] { return new RowAccessible(list(), key); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int row = list()->rowAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return row >= 0 ? child(row) : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface *focusChild() const override
    {
        const int current = list()->currentRow();
        return list()->hasFocus() && current >= 0 ? child(current) : nullptr;
    }

private:
    PeopleListView *list() const { return static_cast<PeopleListView *>(widget()); }

    mutable interaction::PaintedChildren<QString> m_rows;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("people::PeopleListView") && object)
        return new ListAccessible(static_cast<PeopleListView *>(object));
    return nullptr;
}

} // namespace

void installPeopleListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace people
