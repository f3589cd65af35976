#include "app/components/pickers/state/picker_highlight.h"

namespace pickers {

std::optional<int> movedHighlight(int index, int step, int count)
{
    if (count <= 0)
        return std::nullopt;
    // A highlight left over from a longer list still lands inside this one.
    return ((index + step) % count + count) % count;
}

bool canChooseHighlight(int index, int count)
{
    return index >= 0 && index < count;
}

int pickerRowHeight(bool compactWindow)
{
    return compactWindow ? 44 : 36;
}

} // namespace pickers
