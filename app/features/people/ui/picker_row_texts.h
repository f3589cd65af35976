#pragma once
// The texts of a row in the people pickers: the name over an optional muted second line (a
// website, an e-mail, an organization), the pair centred on the row, each cut with an ellipsis.

#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace theme {
struct AppColors;
}

namespace people {

// From `left`, `room` wide.
void paintPickerRowTexts(QPainter &painter, const QRectF &row, qreal left, qreal room, const QString &name,
                         const std::optional<QString> &below, const theme::AppColors &colors);

} // namespace people
