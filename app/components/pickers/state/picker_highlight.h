#pragma once
// How the arrow keys move a picker's highlight: by one, wrapping at both ends.

#include <optional>

namespace pickers {

// The highlight after a step of +1 or -1 over `count` entries; none when there are none.
[[nodiscard]] std::optional<int> movedHighlight(int index, int step, int count);
// Enter chooses only a highlight that names an entry.
[[nodiscard]] bool canChooseHighlight(int index, int count);
// The row height the picker centres the highlighted row with.
[[nodiscard]] int pickerRowHeight(bool compactWindow);

} // namespace pickers
