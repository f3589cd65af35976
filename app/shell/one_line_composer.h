#pragma once
// Quick add until the full composer exists: one line over the window. Enter creates the task
// through the task writes with the preset day, project, area and section; Escape closes it. It
// creates tasks only, whatever item type the preset names.

#include "app/components/add_buttons/state/composer_preset.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace overlay {
class Surface;
}

namespace shell {

using add_buttons::ComposerPreset;

class OneLineComposer final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "oneLineComposer";
    static constexpr int kWidth = 520;

    OneLineComposer(toolkit::state::Container &container, ComposerPreset preset,
                    QString presetLabel, QWidget *parent = nullptr);

    [[nodiscard]] const ComposerPreset &preset() const { return m_preset; }
    [[nodiscard]] QLineEdit *lineEdit() const { return m_edit; }

    // Opens it over the window of `context`; null when there is no window.
    static overlay::Surface *open(QWidget *context, toolkit::state::Container &container,
                                  const ComposerPreset &preset);
    // As the composer seam's opener: completes when it has closed.
    static QCoro::Task<void> openUntilClosed(QWidget *context, toolkit::state::Container *container,
                                             ComposerPreset preset);

private:
    void submit();

    toolkit::state::Container &m_container;
    ComposerPreset m_preset;
    QLineEdit *m_edit = nullptr;
    bool m_submitting = false;
};

// What the preset says in words ("Today", "Tomorrow", "In Work"), empty when nothing is preset.
[[nodiscard]] QString presetLabel(toolkit::state::Container &container, const ComposerPreset &preset);

} // namespace shell
