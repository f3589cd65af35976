#pragma once
// The "Show completed" row of a view menu: a leading view, the label, the count when above 0,
// and a switch showing the flag. The row is the one target: the switch takes no pointer input of
// its own, so a click on it flips the flag once, through the row.

#include "app/components/interaction/ui/pressable.h"

#include <functional>
#include <optional>

namespace theme {
class Switch;
class TextLabel;
}

namespace menus {

class ShowCompletedRow final : public interaction::Pressable {
public:
    struct Inputs {
        bool current = false;
        std::function<void(bool)> onChange;
        std::optional<int> count;
        // The row takes it.
        QWidget *leading = nullptr;
    };

    explicit ShowCompletedRow(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] theme::Switch *toggle() const { return m_switch; }
    [[nodiscard]] theme::TextLabel *countLabel() const { return m_count; }

private:
    void apply();

    Inputs m_inputs;
    QWidget *m_leadingSlot;
    theme::TextLabel *m_count;
    theme::Switch *m_switch;
};

} // namespace menus
