#pragma once
// The habit editor on a titled compose surface ("New habit", "Edit habit"): a preview, the
// templates, the title, colour and icon, goal and type, target and unit, the schedule with its
// controls, the summary and the save. Closed unsaved, it leaves its draft under the habit's id
// (or "new") after the close; a save removes it. One save runs at a time.

#include "app/features/habits/state/habit_form.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QLabel;
class QVBoxLayout;

namespace overlay {
class Surface;
}
namespace controls {
class SegmentedControl;
}
namespace loading {
class LoadingSpinner;
}

namespace habits {

class HabitEditor final : public QWidget {
public:
    HabitEditor(toolkit::state::Container &container, std::optional<Habit> habit, overlay::Surface *surface,
                QWidget *parent = nullptr);
    ~HabitEditor() override;

    [[nodiscard]] const HabitForm &form() const { return m_form; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<Habit> &saved() const { return m_saved; }
    [[nodiscard]] QLineEdit *titleField() const { return m_title; }
    [[nodiscard]] QLineEdit *targetField() const { return m_target; }
    [[nodiscard]] QLineEdit *unitField() const { return m_unit; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QString summaryText() const;

    // A change made through the editor's own controls.
    void change(const std::function<void(HabitForm &)> &edit);
    void applyTemplateNamed(const QString &name);
    void save();
    // The draft goes to the store after the close, in a queued call.
    void keepDraftAfterClose();

private:
    void build();
    void sync();
    QWidget *section(const QString &label);

    toolkit::state::Container &m_container;
    std::optional<Habit> m_habit;
    QString m_draftKey;
    HabitForm m_form;
    HabitForm m_initial;
    bool m_saving = false;
    std::optional<Habit> m_saved;
    overlay::Surface *m_surface;

    QWidget *m_preview = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_target = nullptr;
    QLineEdit *m_unit = nullptr;
    QWidget *m_amountRow = nullptr;
    QVBoxLayout *m_typeSlot = nullptr;
    controls::SegmentedControl *m_type = nullptr;
    QWidget *m_colours = nullptr;
    QWidget *m_iconPicker = nullptr;
    QWidget *m_weekdays = nullptr;
    QWidget *m_times = nullptr;
    QWidget *m_timesStepper = nullptr;
    QWidget *m_counting = nullptr;
    QWidget *m_every = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_save = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    QWidget *m_root = nullptr;
    toolkit::async::Lifetime m_lifetime;
};

// Completes with the saved habit, or none when the surface is dismissed.
QCoro::Task<std::optional<Habit>> showHabitEditor(toolkit::state::Container &container, QWidget *context,
                                                  std::optional<Habit> habit);
void showHabitEditorDetached(toolkit::state::Container &container, QWidget *context, std::optional<Habit> habit);

} // namespace habits
