#pragma once
// The add controls lists end with: each opens the quick-add composer (through `showComposer`)
// already pointed at its list. A board column's and a day group's "Add task", a project's notes
// tab "Add note", and the task list header's icon button.

#include "app/components/add_buttons/state/composer_preset.h"
#include "app/components/add_buttons/ui/add_row.h"
#include "toolkit/async/lifetime.h"

#include <QCoroTask>

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace controls {
class GlyphButton;
}
namespace models {
struct Note;
}
namespace toolkit::state {
class Container;
}

namespace add_buttons {

class AddTaskButton final : public AddRow {
    Q_OBJECT
public:
    AddTaskButton(toolkit::state::Container &state, std::optional<QDate> date,
                  std::optional<QString> projectId, std::optional<QString> sectionId,
                  QWidget *parent = nullptr);
};

class AddNoteButton final : public AddRow {
    Q_OBJECT
public:
    // `created`: what to do with the note the composer created, while the button is still shown.
    AddNoteButton(toolkit::state::Container &state, std::optional<QString> projectId,
                  QWidget *parent = nullptr, std::function<void(const models::Note &)> created = {});

private:
    QCoro::Task<> composeThenOpen(toolkit::state::Container &state, ComposerPreset preset,
                                  std::function<void(const models::Note &)> created);

    toolkit::async::Lifetime m_lifetime;
};

// The task list header's icon button: the add glyph and "Add item (Q)"; a press gives the tap
// feedback and opens the composer with the list's project, area and date.
[[nodiscard]] controls::GlyphButton *addItemIconButton(toolkit::state::Container &state,
                                                      std::optional<QString> projectId,
                                                      std::optional<QString> areaId, std::optional<QDate> date,
                                                      QWidget *parent = nullptr);

} // namespace add_buttons
