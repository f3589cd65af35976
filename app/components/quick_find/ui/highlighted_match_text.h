#pragma once
// One line of text with the query's matches drawn at weight 700, cut with an ellipsis.

#include "app/components/theme/state/text_style.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace quick_find {

struct HighlightedMatchText {
    QString text;
    QString query;
    theme::TextStyle style;
    bool struck = false;

    // Centred vertically in `box`, in the style's colour.
    void draw(QPainter &painter, const QRectF &box) const;
    // The part of the text that fits `width`, with "…" when cut.
    [[nodiscard]] QString shownText(qreal width) const;
};

} // namespace quick_find
