#include "app/features/task_lists/ui/task_list_accessible.h"

#include "app/features/task_lists/state/board_card.h"
#include "app/features/task_lists/state/row_text.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "toolkit/time/today.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace task_lists {

namespace {

QString rowName(const TaskListView &view, int index)
{
    const ListItem &item = view.items()[index];
    if (item.kind == ItemKind::note)
        return QStringLiteral("Note: ") + item.note->title;
    if (view.isCardMode() && item.task)
        return boardCardSpokenLabel(*item.task, toolkit::time::cachedToday());
    return taskSemanticsLabel(*item.task, item.row.completedRow, item.row.selectionMode,
                              item.row.selected, toolkit::time::cachedToday());
}

class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartAccessible(TaskListView *view, QString key, RowPart part)
        : m_view(view), m_key(std::move(key)), m_part(part)
    {
    }

    bool isValid() const override { return bool(part()); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        const std::optional<RowHit> hit = part();
        return hit ? hit->label : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_view)
            return {};
        const int index = m_view->indexOfKey(m_key);
        const QRect local = m_view->partRect(index, m_part);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return m_part == RowPart::checkbox ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (m_part == RowPart::checkbox && m_view) {
            const int index = m_view->indexOfKey(m_key);
            const ListItem &item = m_view->items()[index];
            s.checkable = true;
            s.checked = item.task->completedAt || item.row.completedRow;
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_view)
            m_view->pressRowPart(m_key, m_part);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    std::optional<RowHit> part() const
    {
        if (!m_view)
            return std::nullopt;
        const int index = m_view->indexOfKey(m_key);
        const RowGeometry *geometry = m_view->geometryOf(index);
        if (!geometry)
            return std::nullopt;
        for (const RowHit &hit : m_view->painter().parts(*geometry, m_view->items()[index], true))
            if (hit.part == m_part)
                return hit;
        return std::nullopt;
    }

    QPointer<TaskListView> m_view;
    QString m_key;
    RowPart m_part;
};

class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(TaskListView *view, QString key) : m_view(view), m_key(std::move(key)) {}

    bool isValid() const override { return index() >= 0; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int i) const override
    {
        const QList<RowPart> parts = childParts();
        if (i < 0 || i >= parts.size())
            return nullptr;
        return partInterface(parts[i]);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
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
            return rowName(*m_view, i);
        const ListItem &item = m_view->items()[i];
        if (t == QAccessible::Description && m_view->isCardMode() && item.task)
            return boardCardHint(*item.task);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const int i = index();
        if (i < 0)
            return {};
        const QRect local = m_view->itemRect(i);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int i = index();
        if (i < 0)
            return s;
        s.focusable = true;
        s.focused = m_view->hasFocus() && m_view->currentIndex() == i;
        s.selectable = m_view->items()[i].row.selectionMode;
        s.selected = m_view->items()[i].row.selected;
        if (m_view->isCardMode() && m_view->items()[i].task) {
            s.checkable = true;
            s.checked = m_view->items()[i].task->completedAt.has_value();
        }
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_view)
            m_view->pressRowPart(m_key, RowPart::body);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    QAccessibleInterface *partInterface(RowPart part) const
    {
        auto it = m_parts.find(int(part));
        if (it == m_parts.end()) {
            auto *made = new PartAccessible(m_view, m_key, part);
            it = m_parts.insert(int(part), QAccessible::registerAccessibleInterface(made));
        }
        return QAccessible::accessibleInterface(*it);
    }
    [[nodiscard]] const QString &key() const { return m_key; }

private:
    int index() const { return m_view ? m_view->indexOfKey(m_key) : -1; }
    QList<RowPart> childParts() const
    {
        const int i = index();
        if (i < 0 || m_view->items()[i].kind != ItemKind::task)
            return {};
        const ListItem &item = m_view->items()[i];
        QList<RowPart> parts;
        parts << (item.row.selectionMode ? RowPart::selectionCircle : RowPart::checkbox);
        if (!item.row.selectionMode && !item.row.completedRow && m_view->offersRowButtons())
            parts << RowPart::schedule << RowPart::priority << RowPart::move << RowPart::more;
        return parts;
    }

    QPointer<TaskListView> m_view;
    QString m_key;
    mutable QHash<int, QAccessible::Id> m_parts;
};

QAccessibleInterface *PartAccessible::parent() const
{
    if (!m_view)
        return nullptr;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_view.data());
    for (int i = 0; list && i < list->childCount(); ++i)
        if (auto *row = dynamic_cast<RowAccessible *>(list->child(i)); row && row->key() == m_key)
            return row;
    return nullptr;
}

class ListAccessible final : public QAccessibleWidget {
public:
    explicit ListAccessible(TaskListView *view) : QAccessibleWidget(view, QAccessible::List) {}
    ~ListAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(rowKeys().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QStringList keys = rowKeys();
        if (index < 0 || index >= keys.size())
            return nullptr;
        auto it = m_rows.find(keys[index]);
        if (it == m_rows.end())
            it = m_rows.insert(keys[index], QAccessible::registerAccessibleInterface(
                                                new RowAccessible(view(), keys[index])));
        return QAccessible::accessibleInterface(*it);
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
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *c = child(i); c && c->rect().contains(x, y))
                return c;
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface *focusChild() const override
    {
        const int current = view()->currentIndex();
        if (current < 0)
            return nullptr;
        const int at = int(rowKeys().indexOf(view()->items()[current].key));
        return at >= 0 ? child(at) : nullptr;
    }

private:
    TaskListView *view() const { return static_cast<TaskListView *>(widget()); }
    QStringList rowKeys() const
    {
        QStringList keys;
        for (const ListItem &item : view()->items())
            if (item.kind == ItemKind::task || item.kind == ItemKind::note)
                keys << item.key;
        return keys;
    }

    mutable QHash<QString, QAccessible::Id> m_rows;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("task_lists::TaskListView") && object && object->isWidgetType())
        return new ListAccessible(static_cast<TaskListView *>(object));
    return nullptr;
}

} // namespace

void installTaskListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace task_lists
