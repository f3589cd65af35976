#pragma once
// The deadline picker of the task detail: "Deadline", a "Clear" while a deadline is set, and the
// month grid. A day closes it as selected (also the current deadline); "Clear" as cleared;
// closing it otherwise gives nothing.

#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace overlay {
class Surface;
}

namespace schedule {

using toolkit::time::LocalDate;

class MonthGrid;

enum class DeadlinePickerAction { selected, cleared };

struct DeadlinePick {
    DeadlinePickerAction action = DeadlinePickerAction::selected;
    std::optional<LocalDate> date; // none for cleared
    friend bool operator==(const DeadlinePick &, const DeadlinePick &) = default;
};

class DeadlineSheet final : public QWidget {
public:
    DeadlineSheet(std::optional<LocalDate> deadline, std::function<void(const DeadlinePick &)> onPick,
                  QWidget *parent = nullptr);
    [[nodiscard]] MonthGrid *grid() const { return m_grid; }

private:
    MonthGrid *m_grid = nullptr;
};

// A pick surface 300 px wide anchored at `anchor` (window coordinates); null without a window.
overlay::Surface *openDeadlineSheet(QWidget *context, std::optional<QRectF> anchor,
                                    std::optional<LocalDate> deadline);
QCoro::Task<std::optional<DeadlinePick>> showDeadlineSheet(QWidget *context, std::optional<QRectF> anchor,
                                                           std::optional<LocalDate> deadline);

} // namespace schedule
