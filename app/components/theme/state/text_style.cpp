/*
 * Turns a text role into a QFont and makes recoloured copies of it.
 */
#include "app/components/theme/state/text_style.h"

namespace theme {

QFont TextStyle::font() const
{
    QFont f(kFontFamily);
    // QFont takes whole pixels only, so 13.5 becomes 14, while linePixels() still works from the
    // unrounded size.
    f.setPixelSize(qRound(size));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    f.setItalic(italic);
    f.setStrikeOut(strikeOut);
    return f;
}

TextStyle TextStyle::withColor(const QColor &c) const
{
    TextStyle out = *this;
    out.color = c;
    return out;
}

} // namespace theme
