/*
 * Tests whether a 14 px font exceeds 18 px once scaled: 1.25 gives 17.5, not large; 1.3 gives
 * 18.2, large.
 */
#include "app/components/theme/state/text_scale.h"

namespace theme {

bool isLargeTextScale(double textScale)
{
    return 14 * textScale > 18;
}

} // namespace theme
