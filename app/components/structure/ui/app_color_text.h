#pragma once
// A text label or a button's glyph in a colour of the palette: the colour is taken again whenever
// the theme in force may have changed (shown, moved to another parent, a new palette), so it
// follows light and dark like the painted views do.

#include "app/components/theme/state/palette.h"

class QAbstractButton;

namespace theme {
class TextLabel;
}

namespace structure {

using AppColorField = QColor theme::AppColors::*;

// `label`'s role with its colour from `field` of the palette in force where the label sits.
void followAppColor(theme::TextLabel *label, AppColorField field);
// `button`'s icon: `glyph` at `pixelSize` in `field` of the palette in force where it sits.
void followAppColor(QAbstractButton *button, char32_t glyph, int pixelSize, AppColorField field);

} // namespace structure
