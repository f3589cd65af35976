/*
 * Passes a builder the real action while the condition holds and an empty one otherwise.
 * forButton() builds on this with a shared slot: each rebuild stores the action there and enables
 * or disables the button, while a single click connection reads it.
 */
#include "app/components/controls/ui/validated_action.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace controls {

// Without a parent the field owns this object.
ValidatedAction::ValidatedAction(QLineEdit *field, std::function<bool()> condition, Action action, Builder builder,
                                 QObject *parent)
    : QObject(parent ? parent : field), m_condition(std::move(condition)), m_action(std::move(action)),
      m_builder(std::move(builder))
{
    connect(field, &QLineEdit::textChanged, this, &ValidatedAction::rebuild);
    rebuild();
}

ValidatedAction *ValidatedAction::forButton(QAbstractButton *button, QLineEdit *field,
                                            std::function<bool()> condition, Action action)
{
    // The button runs whatever the last build gave it.
    auto current = std::make_shared<Action>();
    QObject::connect(button, &QAbstractButton::clicked, button, [current] {
        if (*current) {
            // The copy keeps the function alive if a rebuild replaces the slot or the button is
            // deleted during the call.
            Action run = *current; // the action may close the dialog
            run();
        }
    });
    QPointer<QAbstractButton> target(button);
    return new ValidatedAction(
        field, std::move(condition), std::move(action),
        [target, current](const Action &given) {
            *current = given;
            if (target)
                target->setEnabled(static_cast<bool>(given));
        },
        button);
}

void ValidatedAction::rebuild()
{
    if (!m_builder)
        return;
    // A missing condition counts as not met. It is checked only here, so a change outside the
    // field's text needs a call to rebuild().
    m_builder(m_condition && m_condition() ? m_action : Action());
}

} // namespace controls
