/*
 * Looks up the theme for a widget and copies its palette, using the light one when none is found.
 */
#include "app/components/theme/ui/app_colors.h"

#include "app/components/theme/ui/theme.h"

namespace theme {

AppColors appColorsOf(const QWidget *widget)
{
    const Theme *theme = themeOf(widget);
    if (theme && theme->colors)
        return *theme->colors;
    return AppColors::light();
}

} // namespace theme
