/*
 * Gives assistive technology a tree of buttons that exist only as paint. A factory registered once
 * with Qt answers for widgets that also implement PaintedButtons and wraps each in a grouping
 * node. The node makes its children on demand; a child keeps just an index and asks the canvas
 * anew for name, place, selection and press, so it follows the canvas's current buttons without
 * being rebuilt.
 */
#include "app/features/stats/ui/painted_buttons.h"

#include "app/components/interaction/ui/painted_element_accessible.h"

#include <QAccessibleWidget>

namespace stats {

namespace {

class ButtonAccessible final : public interaction::PaintedElementAccessible<QWidget> {
public:
    ButtonAccessible(QWidget *canvas, int index) : PaintedElementAccessible(canvas), m_index(index) {}

    [[nodiscard]] PaintedButtons *buttons() const { return m_owner ? dynamic_cast<PaintedButtons *>(m_owner.data()) : nullptr; }
    // An index can outlive its button: once the canvas reports fewer buttons, the child is
    // invalid, its name and place are empty and a press does nothing.
    bool isValid() const override { return buttons() && m_index < buttons()->buttonCount(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? buttons()->buttonName(m_index) : QString();
    }
    QRect rect() const override { return isValid() ? onScreen(m_owner, buttons()->buttonRect(m_index)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (isValid()) {
            s.selectable = true;
            s.selected = buttons()->buttonSelected(m_index);
        }
        return s;
    }

private:
    void press() override
    {
        if (isValid())
            buttons()->pressButton(m_index);
    }
    int m_index;
};

class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(QWidget *canvas) : QAccessibleWidget(canvas, QAccessible::Grouping) {}
    ~CanvasAccessible() override
    {
        // Registering hands the children to Qt's cache, which keeps them until they are deleted by
        // id.
        for (const QAccessible::Id id : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return buttons() ? buttons()->buttonCount() : 0; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills the list up to the index asked for, so position equals button index: asking for
        // child 3 first makes 0, 1, 2 and 3.
        while (m_children.size() <= index)
            m_children.append(QAccessible::registerAccessibleInterface(
                new ButtonAccessible(widget(), int(m_children.size()))));
        return QAccessible::accessibleInterface(m_children[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (qsizetype i = 0; i < m_children.size(); ++i)
            if (QAccessible::accessibleInterface(m_children[i]) == child)
                return int(i);
        return -1;
    }

private:
    [[nodiscard]] PaintedButtons *buttons() const { return dynamic_cast<PaintedButtons *>(widget()); }
    mutable QList<QAccessible::Id> m_children;
};

QAccessibleInterface *canvasFactory(const QString &, QObject *object)
{
    // PaintedButtons is no QObject, so the widget is cross-cast at run time; for other objects
    // nullptr lets Qt try its other factories.
    if (object && object->isWidgetType())
        if (auto *widget = static_cast<QWidget *>(object); dynamic_cast<PaintedButtons *>(widget))
            return new CanvasAccessible(widget);
    return nullptr;
}

} // namespace

void installPaintedButtonsAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    (void)installed;
}

} // namespace stats
