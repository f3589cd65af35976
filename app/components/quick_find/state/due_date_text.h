#pragma once
// How a due date reads in a quick-find row, over the shared day labels (app/components/dates):
// the label of its day and, for a date before today, the accent colour. Today is read uncached,
// so a row drawn right after a time-zone change counts anew.

#include "app/components/theme/state/palette.h"
#include "toolkit/time/timestamp.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quick_find {

using toolkit::time::Timestamp;

// Empty without a date; the day's label, then ", " and the clock time when it has one.
[[nodiscard]] QString dueDateLabel(const std::optional<Timestamp> &date, bool hasTime);
// `accent` for a date before today, else `normal` (also without a date).
[[nodiscard]] QColor dueDateColor(const theme::AppColors &colors, const std::optional<Timestamp> &date,
                                  bool hasTime, const QColor &normal);

} // namespace quick_find
