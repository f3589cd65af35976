#pragma once
// A dialog's primary button that is given its action only while a condition holds: rebuilt
// whenever the text field changes, so "Create" stays disabled while the name is empty.

#include <QObject>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace controls {

class ValidatedAction final : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    // Makes the button from the action, or from none (a disabled button).
    using Builder = std::function<void(const Action &action)>;

    // Builds once now and again on every change of the field's text.
    ValidatedAction(QLineEdit *field, std::function<bool()> condition, Action action, Builder builder,
                    QObject *parent = nullptr);

    // Enables the button while the condition holds and runs the action on its click.
    static ValidatedAction *forButton(QAbstractButton *button, QLineEdit *field, std::function<bool()> condition,
                                      Action action);

    void rebuild();

private:
    std::function<bool()> m_condition;
    Action m_action;
    Builder m_builder;
};

} // namespace controls
