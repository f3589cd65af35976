#pragma once
// The colours of the statistics charts, from the theme's palette: the green ramp (faintest
// first in both themes), empty cells, completed and created bars, grid, axis labels and tracks.

#include "app/components/theme/state/palette.h"

#include <QColor>
#include <QList>

namespace charts {

struct ChartPalette final {
    QList<QColor> ramp;
    QColor emptyCell;
    QColor completed;
    QColor created;
    QColor grid;
    QColor axisLabel;
    QColor track;

    [[nodiscard]] static ChartPalette of(const theme::AppColors &colors, bool dark);
    friend bool operator==(const ChartPalette &, const ChartPalette &) = default;
};

} // namespace charts
