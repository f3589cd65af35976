#pragma once
// The dialog that writes a new goal, or a new milestone of a goal: title, description, type and
// what the type needs (a target and unit, or a date). An unsaved form stays as a draft under the
// parent's id ("new" without one) when the dialog closes.

#include "app/features/goals/state/goal_editor_rules.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace controls {
class ChoiceChip;
}
namespace loading {
class LoadingSpinner;
}
namespace overlay {
class Surface;
}
namespace theme {
class TextLabel;
}

namespace goals {

class GoalEditorDialog final : public QWidget {
public:
    GoalEditorDialog(toolkit::state::Container &container, std::optional<QString> parentId,
                     overlay::Surface &surface, QWidget *parent = nullptr);
    ~GoalEditorDialog() override;

    [[nodiscard]] models::FormDraftSnapshot form() const;
    [[nodiscard]] const std::optional<models::Goal> &created() const { return m_created; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] QLineEdit *titleField() const { return m_title; }
    [[nodiscard]] QPlainTextEdit *descriptionField() const { return m_description; }
    [[nodiscard]] QLineEdit *targetField() const { return m_target; }
    [[nodiscard]] QPushButton *createButton() const { return m_create; }
    [[nodiscard]] QPushButton *dateButton() const { return m_date; }
    [[nodiscard]] theme::TextLabel *targetError() const { return m_targetError; }
    [[nodiscard]] theme::TextLabel *dateError() const { return m_dateError; }
    [[nodiscard]] QWidget *targetBlock() const { return m_targetBlock; }

    void chooseType(const QString &type);
    void setTargetDate(std::optional<toolkit::time::Timestamp> date);
    void submit();

private:
    void refresh();
    void saveDraft();
    [[nodiscard]] QString draftKey() const;

    toolkit::state::Container &m_container;
    std::optional<QString> m_parentId;
    overlay::Surface &m_surface;
    QLineEdit *m_title;
    QPlainTextEdit *m_description;
    QList<controls::ChoiceChip *> m_chips;
    theme::TextLabel *m_typeDescription;
    QWidget *m_targetBlock;
    QLineEdit *m_target;
    QLineEdit *m_unit;
    theme::TextLabel *m_targetError;
    QWidget *m_dateBlock;
    QPushButton *m_date;
    theme::TextLabel *m_dateError;
    QPushButton *m_create;
    loading::LoadingSpinner *m_spinner;
    QString m_type = QStringLiteral("binary");
    std::optional<toolkit::time::Timestamp> m_targetDate;
    std::optional<models::Goal> m_created;
    bool m_submitting = false;
    toolkit::async::Lifetime m_lifetime;
};

// Shows the editor on the shared dialog; the created goal, or none when it was closed without one.
QCoro::Task<std::optional<models::Goal>> showGoalEditor(QWidget *context, toolkit::state::Container &container,
                                                        std::optional<QString> parentId = std::nullopt);

} // namespace goals
