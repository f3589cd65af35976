/*
 * Gives the painted sidebar list an accessibility tree that assistive technology can walk. The
 * factory wraps a SidebarList in a ListAccessible, which collects the keys of the visible rows and
 * makes a RowAccessible for a key. A row object stores its key instead of an index and looks the
 * index up at each query, so it still finds its row after the list has been rebuilt and turns
 * invalid once the key is gone. The factory has to be installed before Qt first asks for the
 * list's interface.
 */
#include "app/features/sidebar/ui/sidebar_list_accessible.h"

#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/features/sidebar/ui/sidebar_list.h"

#include <QAccessibleWidget>

namespace sidebar {

namespace {

// A new RowKind lands in the default branch and so counts as pressable; a row that is plain text
// needs its own case here. role() and actionNames() both ask this, which keeps the role and the
// offered action in agreement.
bool pressable(RowKind kind)
{
    switch (kind) {
    case RowKind::divider:
    case RowKind::slot:
    case RowKind::filterEmpty:
    case RowKind::tagsEmpty:
    case RowKind::noAreaHeading:
    case RowKind::areasLoading:
        return false;
    default:
        return true;
    }
}

QString nameOf(const SidebarRow &row)
{
    switch (row.kind) {
    case RowKind::destination:
        return destinationAccessibleName(row);
    case RowKind::area:
        return areaAccessibleName(row);
    case RowKind::project:
    case RowKind::subproject:
        return projectAccessibleName(row);
    case RowKind::favorite:
    case RowKind::filter:
        return row.selected ? row.label + QStringLiteral(", Selected") : row.label;
    case RowKind::tag: {
        // A selected tag "Home" with a count of 1 reads "Home, 1 item, Selected"; a count of 0
        // gives "0 items".
        const QString counted = row.label + QStringLiteral(", ") + QString::number(row.count)
                                + (row.count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
        return row.selected ? counted + QStringLiteral(", Selected") : counted;
    }
    case RowKind::areasError:
        return row.label + QStringLiteral(", Try again");
    default:
        return row.label;
    }
}

class RowAccessible final : public interaction::PaintedElementAccessible<SidebarList> {
public:
    RowAccessible(SidebarList *list, QString key) : PaintedElementAccessible(list), m_key(std::move(key)) {}

    bool isValid() const override { return index() >= 0; }
    QString text(QAccessible::Text t) const override
    {
        const int i = index();
        if (t != QAccessible::Name || i < 0)
            return {};
        return nameOf(m_owner->rows().at(i));
    }
    QRect rect() const override
    {
        const int i = index();
        return i >= 0 ? onScreen(m_owner->viewport(), m_owner->rowRect(i)) : QRect();
    }
    QAccessible::Role role() const override
    {
        const int i = index();
        return i >= 0 && pressable(m_owner->rows().at(i).kind) ? QAccessible::Button : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0)
            return s;
        const SidebarRow &row = m_owner->rows().at(i);
        s.selected = row.selected;
        // Folding state is given only to a header that has a section in heads, because the lookup
        // dereferences it.
        if (row.kind == RowKind::sectionHeader && row.heads) {
            s.expandable = true;
            s.expanded = m_owner->isSectionOpen(*row.heads);
            s.collapsed = !s.expanded;
        }
        return s;
    }
    QStringList actionNames() const override
    {
        const int i = index();
        return i >= 0 && pressable(m_owner->rows().at(i).kind) ? QStringList{pressAction()} : QStringList();
    }

    [[nodiscard]] const QString &key() const { return m_key; }

private:
    void press() override
    {
        const int i = index();
        if (i < 0)
            return;
        // A press on the error row goes to its retry part, matching the "Try again" in its name.
        m_owner->pressPart(i, m_owner->rows().at(i).kind == RowKind::areasError ? RowPart::retry : RowPart::row);
    }
    // Gives -1 when the list is gone or no longer has the key; callers test for that before
    // indexing rows().
    int index() const { return m_owner ? m_owner->indexOfKey(m_key) : -1; }

    QString m_key;
};

class ListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit ListAccessible(SidebarList *list) : KeyedListAccessible(list) {}
    // A row says it is focused itself; focus is the list's own.
    QAccessibleInterface *focusChild() const override { return QAccessibleWidget::focusChild(); }

private:
    SidebarList *list() const { return static_cast<SidebarList *>(widget()); }
    // The rows a person can see: folded section bodies and slots are left out.
    QStringList rowKeys() const override
    {
        QStringList keys;
        const QList<SidebarRow> &rows = list()->rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const SidebarRow &row = rows.at(i);
            if (row.kind == RowKind::slot || row.kind == RowKind::divider)
                continue;
            if (row.section && !list()->isSectionOpen(*row.section))
                continue;
            keys.append(row.key);
        }
        return keys;
    }
    QString currentKey() const override { return {}; }
    QAccessibleInterface *makeRow(const QString &key) const override { return new RowAccessible(list(), key); }
    std::optional<int> rowAt(const QPoint &at) const override
    {
        // The list's index also counts rows that rowKeys() leaves out, so it is turned into a
        // position among those keys. With a divider at 0 and two shown rows after it, a point on
        // list row 2 gives child 1, and a point on the divider gives -1.
        const int index = list()->rowAt(list()->viewport()->mapFromGlobal(at));
        return index < 0 ? -1 : int(rowKeys().indexOf(list()->rows().at(index).key));
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The name is the meta-object's, namespace included, and the static_cast relies on this match.
    // Returning null for anything else lets Qt ask its other factories.
    if (className == QLatin1String("sidebar::SidebarList") && object && object->isWidgetType())
        return new ListAccessible(static_cast<SidebarList *>(object));
    return nullptr;
}

} // namespace

void installSidebarListAccessibility()
{
    // The initialiser of a function-local static runs once, so later calls do not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace sidebar
