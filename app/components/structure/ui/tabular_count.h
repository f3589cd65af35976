#pragma once
// Counts in tabular figures. Qt 6.4 cannot switch a font's tabular digits on, so every digit gets
// the width of the widest one and is centred in it: a count does not jump as it changes.

#include "app/components/theme/state/text_style.h"

#include <QPointF>
#include <QString>

class QPainter;

namespace structure {

// The width every digit takes: the widest digit of the style, measured once per font.
[[nodiscard]] qreal tabularDigitWidth(const theme::TextStyle &style);
[[nodiscard]] qreal tabularWidth(const QString &digits, const theme::TextStyle &style);
// Draws one line of `digits` from `topLeft` in the style's colour.
void drawTabular(QPainter &painter, QPointF topLeft, const QString &digits, const theme::TextStyle &style);

} // namespace structure
