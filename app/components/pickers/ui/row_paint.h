#pragma once
// Small painting steps the pickers' rows share: a glyph at a size, one line of text elided to
// its room, a colour at an opacity.

#include "app/components/theme/state/text_style.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class QScrollArea;

namespace pickers {

[[nodiscard]] QColor withAlpha(QColor color, qreal alpha);

// The glyph of a code point (or of a Material icon name) `size` px square, its left edge at
// `left`, centred on `centreY`.
void paintGlyph(QPainter &painter, char32_t codePoint, int size, const QColor &color, qreal left,
                qreal centreY);
void paintNamedGlyph(QPainter &painter, const QString &name, int size, const QColor &color,
                     qreal left, qreal centreY);

// One line at `left`, centred on `centreY`, elided to `room`; returns the width drawn.
qreal paintLine(QPainter &painter, const QString &text, const theme::TextStyle &style, qreal left,
                qreal centreY, qreal room);
[[nodiscard]] qreal lineWidth(const QString &text, const theme::TextStyle &style);

// A dot `size` px wide centred on (left + size / 2, centreY): filled, or only outlined.
void paintDot(QPainter &painter, qreal left, qreal centreY, qreal size, const QColor &color,
              bool outlined = false);

// A scroll area that shows what lies under it: no fill of its own, its viewport's or its
// content's.
void clearScrollAreaFill(QScrollArea *area);

} // namespace pickers
