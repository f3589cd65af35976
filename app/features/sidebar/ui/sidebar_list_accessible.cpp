#include "app/features/sidebar/ui/sidebar_list_accessible.h"

#include "app/features/sidebar/ui/sidebar_list.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace sidebar {

namespace {

bool pressable(RowKind kind)
{
    switch (kind) {
    case RowKind::divider:
    case RowKind::slot:
    case RowKind::filterEmpty:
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
    case RowKind::tags:
        return row.selected ? row.label + QStringLiteral(", Selected") : row.label;
    case RowKind::areasError:
        return row.label + QStringLiteral(", Try again");
    default:
        return row.label;
    }
}

class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(SidebarList *list, QString key) : m_list(list), m_key(std::move(key)) {}

    bool isValid() const override { return index() >= 0; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const int i = index();
        if (t != QAccessible::Name || i < 0)
            return {};
        return nameOf(m_list->rows().at(i));
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const int i = index();
        if (i < 0)
            return {};
        const QRect local = m_list->rowRect(i);
        return QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        const int i = index();
        return i >= 0 && pressable(m_list->rows().at(i).kind) ? QAccessible::Button : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0)
            return s;
        const SidebarRow &row = m_list->rows().at(i);
        s.selected = row.selected;
        if (row.kind == RowKind::sectionHeader && row.heads) {
            s.expandable = true;
            s.expanded = m_list->isSectionOpen(*row.heads);
            s.collapsed = !s.expanded;
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        const int i = index();
        return i >= 0 && pressable(m_list->rows().at(i).kind) ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString &name) override
    {
        const int i = index();
        if (name != pressAction() || i < 0)
            return;
        m_list->pressPart(i, m_list->rows().at(i).kind == RowKind::areasError ? RowPart::retry : RowPart::row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    [[nodiscard]] const QString &key() const { return m_key; }

private:
    int index() const { return m_list ? m_list->indexOfKey(m_key) : -1; }

    QPointer<SidebarList> m_list;
    QString m_key;
};

class ListAccessible final : public QAccessibleWidget {
public:
    explicit ListAccessible(SidebarList *list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ListAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(shownKeys().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QStringList keys = shownKeys();
        if (index < 0 || index >= keys.size())
            return nullptr;
        auto it = m_rows.find(keys.at(index));
        if (it == m_rows.end())
            it = m_rows.insert(keys.at(index),
                               QAccessible::registerAccessibleInterface(new RowAccessible(list(), keys.at(index))));
        return QAccessible::accessibleInterface(*it);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const RowAccessible *>(child);
        return row ? int(shownKeys().indexOf(row->key())) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int index = list()->rowAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        if (index < 0)
            return QAccessibleWidget::childAt(x, y);
        const int at = int(shownKeys().indexOf(list()->rows().at(index).key));
        return at >= 0 ? child(at) : nullptr;
    }

private:
    SidebarList *list() const { return static_cast<SidebarList *>(widget()); }
    // The rows a person can see: folded section bodies and slots are left out.
    QStringList shownKeys() const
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

    mutable QHash<QString, QAccessible::Id> m_rows;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("sidebar::SidebarList") && object && object->isWidgetType())
        return new ListAccessible(static_cast<SidebarList *>(object));
    return nullptr;
}

} // namespace

void installSidebarListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace sidebar
