#pragma once
// The add controls lists end with: each opens the quick-add composer (through `showComposer`)
// already pointed at its list. A board column's and a day group's "Add task", a project's notes
// tab "Add note", and the task list header's icon button.

#include "app/components/add_buttons/ui/add_row.h"
#include "app/components/interaction/ui/pressable.h"

#include <QDate>
#include <QString>

#include <optional>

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
    AddNoteButton(toolkit::state::Container &state, std::optional<QString> projectId,
                  QWidget *parent = nullptr);
};

class AddItemIconButton final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr char32_t kAddGlyph = 0xF537;
    static constexpr int kIconSize = 22;
    static constexpr int kPadding = 8;
    static constexpr int kTapArea = 44;

    AddItemIconButton(toolkit::state::Container &state, std::optional<QString> projectId,
                      std::optional<QString> areaId, std::optional<QDate> date,
                      QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace add_buttons
