#pragma once
// The heading over a group of rows in a long list (a day of the journal): the title and an
// optional subtitle on one baseline, the count at the end, an optional view under them.

#include "app/components/structure/ui/drop_target_slot.h"

#include <QMargins>
#include <QWidget>

#include <optional>

namespace structure {

class ListGroupHeading final : public QWidget {
public:
    struct Inputs {
        QString title;
        std::optional<QString> subtitle;
        std::optional<int> count;
        // The heading takes it.
        QWidget *bottom = nullptr;
        QMargins padding{20, 18, 20, 8};
    };

    explicit ListGroupHeading(Inputs inputs, DropTargetSlot dropTarget = {}, QWidget *parent = nullptr);

    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    [[nodiscard]] bool showsCount() const { return m_inputs.count && *m_inputs.count > 0; }

private:
    Inputs m_inputs;
};

} // namespace structure
