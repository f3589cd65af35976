#pragma once
// What a screen reader sees of something a widget paints itself (a list row, a tab): no object
// of its own and no children, placed and pressed through the widget that paints it. A subclass
// says what it is (role, name, state, rect) and what a press does.

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace interaction {

template <class Owner>
class PaintedElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit PaintedElementAccessible(Owner *owner) : m_owner(owner) {}

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_owner)
            press();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    virtual void press() = 0;
    // A rect of `painter`, one of the owner's widgets, on the screen.
    static QRect onScreen(const QWidget *painter, const QRect &local)
    {
        return QRect(painter->mapToGlobal(local.topLeft()), local.size());
    }

    QPointer<Owner> m_owner;
};

// The painted elements' interfaces of one widget by key: each made once, registered so that a
// screen reader's handle on it holds, and made again once it no longer stands for anything.
template <class Key>
class PaintedChildren final {
public:
    template <class Make>
    QAccessibleInterface *get(const Key &key, Make make)
    {
        QAccessibleInterface *&held = m_children[key];
        if (!held || !held->isValid()) {
            held = make();
            QAccessible::registerAccessibleInterface(held);
        }
        return held;
    }

private:
    QHash<Key, QAccessibleInterface *> m_children;
};

} // namespace interaction
