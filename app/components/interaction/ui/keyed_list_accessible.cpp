/*
 * Presents the keys supplied by a subclass as accessible children of a list widget. Calls by
 * index, point or current key end in childOfKey, which creates a row's interface on first use and
 * afterwards finds it by its registered id. The order is asked for anew on each call, so only the
 * key ties a row to its interface.
 */
#include "app/components/interaction/ui/keyed_list_accessible.h"

namespace interaction {

KeyedListAccessible::KeyedListAccessible(QWidget *list, QAccessible::Role role) : QAccessibleWidget(list, role) {}

KeyedListAccessible::~KeyedListAccessible()
{
    // Rows whose keys have left the list are still in the hash, so they are released here too.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

int KeyedListAccessible::childCount() const
{
    return int(rowKeys().size());
}

QAccessibleInterface *KeyedListAccessible::childOfKey(const QString &key) const
{
    auto it = m_rows.find(key);
    if (it == m_rows.end())
        it = m_rows.insert(key, QAccessible::registerAccessibleInterface(makeRow(key)));
    return QAccessible::accessibleInterface(*it);
}

QAccessibleInterface *KeyedListAccessible::child(int index) const
{
    const QStringList keys = rowKeys();
    if (index < 0 || index >= keys.size())
        return nullptr;
    return childOfKey(keys[index]);
}

int KeyedListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QStringList keys = rowKeys();
    // Compares pointers, which works because a key keeps giving the same interface.
    for (int i = 0; i < keys.size(); ++i)
        if (childOfKey(keys[i]) == child)
            return i;
    return -1;
}

QAccessibleInterface *KeyedListAccessible::childAt(int x, int y) const
{
    // A row number from rowAt settles the question, and a negative one means no row is there. Only
    // an empty answer leads to the rect search below.
    if (const std::optional<int> row = rowAt(QPoint(x, y)))
        return *row >= 0 ? child(*row) : QAccessibleWidget::childAt(x, y);
    const QStringList keys = rowKeys();
    for (const QString &key : keys)
        if (QAccessibleInterface *c = childOfKey(key); c && c->rect().contains(x, y))
            return c;
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface *KeyedListAccessible::focusChild() const
{
    const QString current = currentKey();
    // A current key that is no longer among the rows gives no child, so no interface is made for
    // it.
    if (current.isEmpty() || !rowKeys().contains(current))
        return nullptr;
    return childOfKey(current);
}

} // namespace interaction
