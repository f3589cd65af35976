/*
 * Presents the painted rows of a PeopleListView to assistive tools as separate elements. Qt calls
 * the factory for the view and gets a ListAccessible, which reports the rows by key and makes a
 * RowAccessible for a key when asked. A row element stores no index: it looks its key up on each
 * call, so it stays with its row when the list is reordered and turns invalid when the row leaves.
 */
#include "app/components/interaction/ui/keyed_list_accessible.h"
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
    // Group headers are read as plain text: they get no focusable state and no press action, so
    // only real rows are offered as items.
    QAccessible::Role role() const override { return header() ? QAccessible::StaticText : QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0 || header())
            return s;
        s.focusable = true;
        // The list widget holds the keyboard focus, not the row, so a row counts as focused when
        // the list has focus and the row is its current one.
        s.focused = m_owner->hasFocus() && m_owner->currentRow() == i;
        // A row that is partly visible still intersects the viewport and is not reported as off
        // screen.
        s.offscreen = !m_owner->viewport()->rect().intersects(m_owner->rowRect(i));
        return s;
    }
    QStringList actionNames() const override { return header() ? QStringList() : QStringList{pressAction()}; }

private:
    void press() override
    {
        const int i = index();
        // The row may have left the list since the tool last saw it, so the index is checked
        // before rows().at(). Headers are ignored, and so is a press while no handler is set.
        if (i >= 0 && !header() && m_owner->onActivate)
            m_owner->onActivate(m_owner->rows().at(i));
    }
    // -1 stands for a vanished list as well as for a vanished key; the callers test for it before
    // indexing rows.
    int index() const { return m_owner ? m_owner->rowOfKey(m_key) : -1; }
    bool header() const
    {
        const int i = index();
        return i >= 0 && m_owner->rows().at(i).kind == Kind::groupHeader;
    }

    QString m_key;
};

class ListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit ListAccessible(PeopleListView *view) : KeyedListAccessible(view) {}

private:
    PeopleListView *list() const { return static_cast<PeopleListView *>(widget()); }
    QStringList rowKeys() const override
    {
        QStringList keys;
        for (const PeopleListRow &row : list()->rows())
            keys << row.key();
        return keys;
    }
    QString currentKey() const override
    {
        const int current = list()->currentRow();
        // Without keyboard focus there is no current key, even if the list remembers a current
        // row; this matches the focused state a row reports.
        return list()->hasFocus() && current >= 0 ? list()->rows().at(current).key() : QString();
    }
    QAccessibleInterface *makeRow(const QString &key) const override { return new RowAccessible(list(), key); }
    std::optional<int> rowAt(const QPoint &at) const override
    {
        return list()->rowAt(list()->viewport()->mapFromGlobal(at));
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The string must equal the class name in Qt's meta-object, namespace included, or the list
    // falls back to ordinary widget accessibility. That match is also what makes the static_cast
    // valid. Returning nullptr for other classes lets Qt go on to other factories.
    if (className == QLatin1String("people::PeopleListView") && object)
        return new ListAccessible(static_cast<PeopleListView *>(object));
    return nullptr;
}

} // namespace

void installPeopleListAccessibility()
{
    // A function-local static is initialized once, so the factory is installed on the first call
    // and further calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace people
