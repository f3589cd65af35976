#include "app/components/charts/state/chart_palette.h"

namespace charts {

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

ChartPalette ChartPalette::of(const theme::AppColors &colors, bool dark)
{
    ChartPalette palette;
    // The light scale runs lightest first; the dark one darkest first: both start faintest.
    palette.ramp = colors.greenScale;
    palette.emptyCell = withAlpha(colors.text, dark ? 0.06 : 0.05);
    palette.completed = colors.green;
    palette.created = withAlpha(colors.text, dark ? 0.20 : 0.14);
    palette.grid = withAlpha(colors.text, dark ? 0.10 : 0.07);
    palette.axisLabel = colors.textSubtle;
    palette.track = withAlpha(colors.text, 0.08);
    return palette;
}

} // namespace charts
