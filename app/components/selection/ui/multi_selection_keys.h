#pragma once
// The keys and clicks of a list's multi-selection scope: Escape runs the exit action while the
// list is selecting (outside selection mode there is none and Escape passes on), and a press
// with control, meta or shift held becomes a selection click, with the modifiers held at the
// press, instead of the row's own click.

#include "app/components/selection/state/modifier_click.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace selection {

class MultiSelectionKeys final : public QObject {
public:
    using ModifierClick = std::function<void(QPoint listPos, Qt::KeyboardModifiers held)>;
    using EditingText = std::function<bool()>;

    // `list` takes the keys; `clickArea` (the list itself when null) takes the clicks. Whether text
    // is being edited is focus::isEditingText unless given.
    MultiSelectionKeys(QWidget *list, QWidget *clickArea = nullptr, EditingText editingText = {});

    // Set while the list is in selection mode; none outside it.
    void setExitAction(std::function<void()> exit) { m_exit = std::move(exit); }
    [[nodiscard]] bool hasExitAction() const { return static_cast<bool>(m_exit); }
    void setModifierClick(ModifierClick click) { m_click = std::move(click); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_clickArea;
    EditingText m_editingText;
    std::function<void()> m_exit;
    ModifierClick m_click;
    std::optional<Qt::KeyboardModifiers> m_pressed;
};

} // namespace selection
