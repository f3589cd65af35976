#pragma once
// Where the drag-and-drop views make a heading a drop target. Given the heading, the slot returns
// the view that stands in its place with the heading inside it (a drop highlight with 8 px
// corners, active while an item hovers; a drop runs the target's own action). Empty: the heading
// receives no drops.

#include <functional>

class QWidget;

namespace structure {

using DropTargetSlot = std::function<QWidget *(QWidget *heading)>;

} // namespace structure
