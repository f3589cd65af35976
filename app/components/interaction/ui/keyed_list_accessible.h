#pragma once
// What a screen reader sees of a painted list: one child per row, keyed, so that a reader's handle
// on a row holds while the row moves, and a row's interface is made once and goes with the list.
// A list answers a few questions: which keys are rows, in order; which one is current; what a
// row's interface is; and, when it knows it cheaply, which row lies under a point.

#include <QAccessibleWidget>
#include <QHash>
#include <QStringList>

#include <optional>

namespace interaction {

class KeyedListAccessible : public QAccessibleWidget {
public:
    explicit KeyedListAccessible(QWidget *list, QAccessible::Role role = QAccessible::List);
    ~KeyedListAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

protected:
    // The rows' keys in the order they are shown.
    [[nodiscard]] virtual QStringList rowKeys() const = 0;
    // The current row's key; empty when no row is current.
    [[nodiscard]] virtual QString currentKey() const = 0;
    // The interface of the row with this key, made once per key.
    [[nodiscard]] virtual QAccessibleInterface *makeRow(const QString &key) const = 0;
    // The index among the rows of the one at a point on the screen: none asks each row's rect.
    [[nodiscard]] virtual std::optional<int> rowAt(const QPoint &) const { return std::nullopt; }

private:
    [[nodiscard]] QAccessibleInterface *childOfKey(const QString &key) const;

    mutable QHash<QString, QAccessible::Id> m_rows;
};

} // namespace interaction
