#pragma once
// The day navigator of a list header: while a day is shown, a chip "Showing" and the day that
// removes it when tapped; always a calendar button that opens a month grid right under it. It
// holds no day of its own: the screen passes the shown day in and gets changes back.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace display {
class IconChipButton;
}

namespace schedule {

using toolkit::time::LocalDate;

class MonthGrid;

// Where the popup opens against the window's overlay: 40 px left of the button and 8 px under
// it, given as distances from the overlay's edges.
[[nodiscard]] overlay::MenuPosition jumpToDayMenuPosition(const QRectF &button, const QSizeF &overlay);

class ShowingDayChip final : public interaction::Pressable {
public:
    ShowingDayChip(std::function<void()> onClear, QWidget *parent = nullptr);

    void setDate(const LocalDate &date);
    [[nodiscard]] QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QVariantAnimation *m_fill;
    qreal m_hover = 0;
};

// The popup's card: "Jump to day", a close button and the month grid.
class JumpToDayPopup final : public QWidget {
public:
    JumpToDayPopup(std::optional<LocalDate> date, std::function<void(const LocalDate &)> onPicked,
                   std::function<void()> onClose, QWidget *parent = nullptr);
    [[nodiscard]] MonthGrid *grid() const { return m_grid; }

private:
    MonthGrid *m_grid = nullptr;
};

class DayNavigator final : public QWidget {
public:
    DayNavigator(std::optional<LocalDate> shownDate, std::function<void(const LocalDate &)> onDateSelected,
                 std::function<void()> onClear, QWidget *parent = nullptr);

    void setShownDate(std::optional<LocalDate> shownDate);
    [[nodiscard]] ShowingDayChip *chip() const { return m_chip; }
    [[nodiscard]] display::IconChipButton *jumpButton() const { return m_jump; }

    // Opens the popup under the button; completes when it closes.
    QCoro::Task<> openJumpToDay();
    // The popup while it is open.
    [[nodiscard]] overlay::Surface *popup() const;

private:
    std::optional<LocalDate> m_shownDate;
    std::function<void(const LocalDate &)> m_onDateSelected;
    std::function<void()> m_onClear;
    ShowingDayChip *m_chip = nullptr;
    display::IconChipButton *m_jump = nullptr;
    QPointer<overlay::Surface> m_popup;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace schedule
