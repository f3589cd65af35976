#pragma once
// The round check of the task detail's "Mark complete" control: a ring that fills with
// terracotta, then the checkbox's own check drawing itself in white.

#include <QColor>
#include <QSizeF>

class QPainter;

namespace task_detail {

struct MarkCompleteCheckPainter {
    static inline const QColor kFill{0xE2, 0x72, 0x5B};

    double fillProgress = 0;
    double checkProgress = 0;
    QColor borderColor;

    // Into a box of `size` at the painter's origin (24 × 24 where it is used).
    void paint(QPainter &painter, const QSizeF &size) const;
};

} // namespace task_detail
