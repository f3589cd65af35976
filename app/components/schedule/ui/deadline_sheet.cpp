/*
 * Offers a month grid for choosing a deadline, plus a way to remove an existing one. The sheet
 * knows nothing of the surface around it and just calls its pick callback. The opening function
 * supplies a callback that packs the pick into a two-item list and closes the surface with it, and
 * the awaiting function unpacks that list again. Those two have to agree on the order and meaning
 * of the items.
 */
#include "app/components/schedule/ui/deadline_sheet.h"

#include "app/components/display/ui/small_views.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/month_grid.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace schedule {

namespace {

constexpr int kSheetWidth = 300;
constexpr int kSheetPad = 12;

} // namespace

// The callback is copied into both the clear action and the grid, as either one may fire. Both
// call it without testing it, so it must not be empty.
DeadlineSheet::DeadlineSheet(std::optional<LocalDate> deadline, std::function<void(const DeadlinePick &)> onPick,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("deadlineSheet"));
    setFixedWidth(kSheetWidth);
    const theme::Tokens &tokens = theme::tokensOf(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kSheetPad);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(tokens.insets.popoverHeader, 10, kSheetPad, 10);
    header->addWidget(inkedLabel(QStringLiteral("Deadline"), tokens.text.popoverTitle, &theme::AppColors::text), 1);
    // With no deadline set there is nothing to remove, so the action is not created at all.
    if (deadline) {
        auto *clear = new TextAction(QStringLiteral("Clear"), TextAction::Ink::textMuted, [onPick] {
            interaction::haptics::selectionClick();
            onPick({DeadlinePickerAction::cleared, std::nullopt});
        });
        clear->setObjectName(QStringLiteral("deadlineClear"));
        header->addWidget(clear, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    column->addWidget(new display::FaintRule);
    column->addSpacing(8);
    m_grid = new MonthGrid(deadline, [onPick](const LocalDate &day) {
        interaction::haptics::selectionClick();
        onPick({DeadlinePickerAction::selected, day});
    });
    auto *gridBox = new QHBoxLayout;
    gridBox->setContentsMargins(kSheetPad, 0, kSheetPad, 0);
    gridBox->addWidget(m_grid);
    column->addLayout(gridBox);
}

overlay::Surface *openDeadlineSheet(QWidget *context, std::optional<QRectF> anchor, std::optional<LocalDate> deadline)
{
    overlay::SurfaceOptions options;
    options.width = kSheetWidth;
    options.height = 420;
    options.anchorRect = anchor;
    const overlay::ContentBuilder content = [deadline](overlay::Surface &surface) -> QWidget * {
        auto *sheet = new DeadlineSheet(deadline, [s = &surface](const DeadlinePick &pick) {
            // The first item is the action as an integer, the second the day's key. A cleared
            // deadline has no day and sends an empty text, which keeps the list at two items in
            // both cases.
            s->close(QVariant::fromValue(QList<QVariant>{int(pick.action), pick.date ? pick.date->toKey() : QString()}));
        });
        // Makes the sheet itself the first holder of the keyboard focus, not one of its controls,
        // without adding it to the Tab order.
        sheet->setFocusPolicy(Qt::ClickFocus);
        surface.setInitialFocus(sheet);
        return sheet;
    };
    return overlay::openAdaptiveSurface(context, content, overlay::SurfaceIntent::pick, options);
}

QCoro::Task<std::optional<DeadlinePick>> showDeadlineSheet(QWidget *context, std::optional<QRectF> anchor,
                                                           std::optional<LocalDate> deadline)
{
    QCoro::Task<overlay::SurfaceResult> waiting = overlay::resultOf(openDeadlineSheet(context, anchor, deadline));
    const overlay::SurfaceResult result = co_await std::move(waiting);
    // No result means the sheet was left without a choice. That differs from "Clear", which
    // returns a pick whose action is cleared, so callers must not treat the two alike.
    if (!result)
        co_return std::nullopt;
    const QList<QVariant> parts = result->toList();
    // A result that is not a list converts to an empty one and is turned away here, before the
    // items are accessed by index.
    if (parts.size() != 2)
        co_return std::nullopt;
    // Tested before the day is parsed, because a cleared pick brings no day and would otherwise be
    // lost as unreadable.
    if (parts[0].toInt() == int(DeadlinePickerAction::cleared))
        co_return DeadlinePick{DeadlinePickerAction::cleared, std::nullopt};
    const std::optional<LocalDate> day = LocalDate::parse(parts[1].toString());
    // A day that cannot be parsed counts as no choice, so a selected pick always carries a date.
    if (!day)
        co_return std::nullopt;
    co_return DeadlinePick{DeadlinePickerAction::selected, day};
}

} // namespace schedule
