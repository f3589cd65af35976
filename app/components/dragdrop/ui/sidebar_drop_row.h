#pragma once
// A sidebar row (a project, an area, the Inbox) that takes drops on the place itself: while an
// acceptable item hovers, the row sits in an 8 px rounded highlight.

#include "app/components/dragdrop/ui/drop_target_area.h"

#include <QWidget>

namespace dragdrop {

class DropHighlight;

class SidebarDropRow final : public QWidget {
    Q_OBJECT
public:
    // Without a resolver the row is just the row and takes nothing.
    SidebarDropRow(QWidget *row, Resolve resolve, ApplyDrop drop, QWidget *parent = nullptr);

    [[nodiscard]] bool isHovering() const { return m_target->isHovering(); }
    [[nodiscard]] DropHighlight *highlight() const { return m_highlight; }
    [[nodiscard]] QWidget *row() const { return m_row; }

private:
    QWidget *m_row;
    DropHighlight *m_highlight = nullptr;
    DropTargetArea *m_target = nullptr;
};

} // namespace dragdrop
