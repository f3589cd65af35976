#pragma once
// The header of one day of a multi-day list ("Friday  Mar 6  3"), and the frame that makes any
// header a place to drop tasks on for its day: the dropped task gets that day, as the drop
// coordinator decides, and the header is tinted while a task that can land there hovers.

#include "app/features/task_lists/state/list_items.h"

#include <QWidget>

#include <optional>

namespace toolkit::state {
class Container;
}

namespace task_lists {

class DayGroupHeader final : public QWidget {
    Q_OBJECT
public:
    explicit DayGroupHeader(HeaderInfo info, QWidget *parent = nullptr);

    void setInfo(HeaderInfo info);
    [[nodiscard]] const HeaderInfo &info() const { return m_info; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HeaderInfo m_info;
};

// `header` inside a frame of `parent`; with a day, tasks dropped on it move to that day.
[[nodiscard]] QWidget *wrapDropDay(toolkit::state::Container &container, QWidget *header,
                                   std::optional<LocalDate> day, QWidget *parent);
// A new day (or none) for a frame made by wrapDropDay.
void setDropDay(QWidget *frame, std::optional<LocalDate> day);

} // namespace task_lists
