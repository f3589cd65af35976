#pragma once
// The pickers' wrapping highlight lives with the pickers; the organize names stay for callers.

#include "app/components/pickers/state/picker_highlight.h"
#include "app/components/pickers/state/picker_navigation.h"

namespace organize {

using pickers::bestMatchIndex;
using pickers::canChooseHighlight;
using pickers::movedHighlight;
using pickers::pickerRowHeight;

} // namespace organize
