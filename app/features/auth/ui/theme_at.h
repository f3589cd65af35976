#pragma once
// The theme in force at a widget of the sign-in screens, the light one before any is set.

#include "app/components/theme/ui/theme.h"

namespace auth {

[[nodiscard]] inline const theme::Theme &themeAt(const QWidget *widget)
{
    const theme::Theme *t = theme::themeOf(widget);
    return t ? *t : theme::buildLightTheme();
}

} // namespace auth
