#pragma once
// One entry of the favourites list: the kind's glyph in its colour, the title and the kind,
// the reorder handle while the pointer is over the row, and a right-click menu ("Open",
// "Remove from favorites"). The row only reports wishes; the list owns order and removal. Its
// frame is the focusable row (Enter opens, arrows move the entry).

#include "app/components/dragdrop/ui/drag_handle.h"
#include "app/models/favorite.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/container.h"

#include <QPoint>
#include <QWidget>

#include <functional>

namespace interaction {
class FocusableListRow;
}

namespace pickers {

struct ResolvedFavorite {
    models::Favorite favorite;
    QString title;
    bool completedTask = false;
};

class FavoriteRow final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        ResolvedFavorite favorite;
        int index = 0;
        std::function<void()> onOpen;
        std::function<void()> onRemove;
        std::function<void()> onMoveUp;   // none for the first entry
        std::function<void()> onMoveDown; // none for the last entry
        // What a drag of the handle carries (the list's reorder payload); none: no drag.
        dragdrop::ReorderHandle::PayloadFor payloadFor;
    };

    FavoriteRow(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] interaction::FocusableListRow *frame() const { return m_frame; }
    [[nodiscard]] dragdrop::ReorderHandle *handle() const { return m_handle; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }

    // The menu at a global point; a choice made once the row is gone is ignored.
    void showMenu(QPoint globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHovered(bool hovered);

    Inputs m_inputs;
    interaction::FocusableListRow *m_frame = nullptr;
    dragdrop::ReorderHandle *m_handle = nullptr;
    bool m_hovered = false;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace pickers
