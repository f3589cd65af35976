/*
 * Plain arithmetic for the frame's widgets, with no state between calls.
 */
#include "app/components/frame/state/frame_rules.h"

#include <algorithm>
#include <cmath>

namespace frame {

QString orbBadgeText(int count)
{
    return count >= 10 ? QStringLiteral("9+") : QString::number(count);
}

int assistantSheetHeight(int windowHeight, int bottomInset)
{
    // A window of 800 with an inset of 100 gives 720 - 100 = 620.
    return std::max(0, int(std::round(windowHeight * 0.9)) - std::max(0, bottomInset));
}

bool flingClosesSheet(double downwardVelocity)
{
    return downwardVelocity > kSheetCloseVelocity;
}

int panelContentX(PanelAlignment alignment, int slotWidth, int fullWidth)
{
    // Trailing content 260 wide in a slot of 100 starts at -160.
    return alignment == PanelAlignment::leading ? 0 : slotWidth - fullWidth;
}

} // namespace frame
