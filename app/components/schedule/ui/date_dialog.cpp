/*
 * Builds a calendar dialog and turns its outcome into an optional day. The opening function orders
 * the range, then hands the surface a builder that lays out headline, calendar and buttons and
 * wires them to close or dismiss that surface. A pick travels as a QDate inside the surface's
 * result, and the awaiting function converts it back to a LocalDate, treating everything else as
 * no pick. The calendar widget itself holds the current selection; the headline merely follows it.
 */
#include "app/components/schedule/ui/date_dialog.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "toolkit/time/today.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace schedule {

namespace {

constexpr double kDialogWidth = 360;
constexpr int kPadding = 20;
constexpr int kChevronSize = 18;
const theme::TextStyle kHeadlineStyle{22, 600, -0.2, 1.25, {}};

QDate toQDate(const LocalDate &day)
{
    return QDate(day.year(), day.month(), day.day());
}

LocalDate fromQDate(const QDate &date)
{
    return LocalDate(date.year(), date.month(), date.day());
}

QPushButton *dialogButton(const QString &label, const QString &name)
{
    auto *button = new QPushButton(label);
    button->setObjectName(name);
    theme::setButtonVariant(button, theme::ButtonVariant::text);
    return button;
}

// The calendar in the theme's date-picker look, by palette and text formats: no style sheet.
void themeCalendar(QCalendarWidget *calendar, const theme::Theme &th, const theme::AppColors &colors)
{
    const theme::DatePickerLook &look = th.datePicker;
    // Starts from the calendar's own palette, so roles that are not set below keep their present
    // colours.
    QPalette palette = calendar->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button,
                                           QPalette::AlternateBase})
        palette.setColor(role, look.surface.background);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, look.text);
    palette.setColor(QPalette::Highlight, look.selectedFill);
    palette.setColor(QPalette::HighlightedText, look.selectedForeground);
    // Qt draws the days of the neighbouring months with the disabled text colour, so this is what
    // sets them apart from the shown month.
    palette.setColor(QPalette::Disabled, QPalette::Text, colors.textFaint);
    calendar->setPalette(palette);
    calendar->setFont(look.day.font());

    QTextCharFormat header;
    header.setForeground(look.weekday.color);
    header.setFont(look.weekday.font());
    calendar->setHeaderTextFormat(header);
    // The weekend in the same colour as the rest of the week.
    QTextCharFormat weekday;
    // Without an explicit format Qt paints Saturdays and Sundays in red.
    weekday.setForeground(look.text);
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(day, weekday);

    // The navigation bar takes the surface, not the highlight it fills itself with by default.
    if (auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        // The bar gets a palette of its own because Highlight means two things here: the fill of
        // the selected day in the grid, and the background of this bar. Changing it on the
        // calendar instead would also wipe out the selection colour.
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Highlight, look.surface.background);
        barPalette.setColor(QPalette::HighlightedText, look.headerText);
        barPalette.setColor(QPalette::Window, look.surface.background);
        barPalette.setColor(QPalette::ButtonText, look.headerText);
        bar->setPalette(barPalette);
    }
    const struct {
        const char *name;
        char32_t glyph;
    } arrows[] = {{"qt_calendar_prevmonth", 0xE15E}, {"qt_calendar_nextmonth", 0xE15F}};
    // The arrow buttons are found by the object names Qt gives them inside the calendar. A name
    // that finds nothing is skipped, and that button keeps Qt's default arrow.
    for (const auto &arrow : arrows)
        if (auto *button = calendar->findChild<QToolButton *>(QString::fromLatin1(arrow.name))) {
            button->setIcon(icons::icon(arrow.glyph, kChevronSize, colors.textMuted));
            button->setIconSize(QSize(kChevronSize, kChevronSize));
        }
}

// The mark belongs to the date read at this call. It is not moved if midnight passes while the
// dialog stays open.
void markToday(QCalendarWidget *calendar, const theme::DatePickerLook &look)
{
    QTextCharFormat today;
    today.setForeground(look.accent);
    QFont bold = look.day.font();
    bold.setWeight(QFont::Bold);
    today.setFont(bold);
    // A format for a single date goes over the one for its weekday, so today keeps the accent
    // colour on a Saturday or Sunday too.
    calendar->setDateTextFormat(toQDate(toolkit::time::todayLocalDate()), today);
}

} // namespace

overlay::Surface *openDatePicker(QWidget *context, const LocalDate &first, const LocalDate &initial,
                                 const LocalDate &last)
{
    // The two ends may come in either order. With first = 20 May, last = 10 May and initial = 25
    // May, the range becomes 10 to 20 May and the start 20 May. The ordering has to come first,
    // because std::clamp is undefined when its lower bound is above its upper one.
    const LocalDate low = std::min(first, last);
    const LocalDate high = std::max(first, last);
    const LocalDate start = std::clamp(initial, low, high);
    // The three days are captured by value, so the builder does not depend on how long the
    // caller's references live.
    const overlay::ContentBuilder content = [low, high, start](overlay::Surface &surface) -> QWidget * {
        const theme::Theme *t = theme::themeOf(&surface);
        // A surface without a theme falls back to the light one. Should the expression yield a
        // temporary, binding it to this const reference keeps it alive until the builder returns.
        const theme::Theme &th = t ? *t : theme::buildLightTheme();
        const theme::AppColors colors = theme::appColorsOf(&surface);
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("datePicker"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(kPadding, kPadding, kPadding, kPadding / 2);
        column->setSpacing(th.tokens.spacing.md);

        auto *help = new theme::TextLabel(QStringLiteral("SELECT DATE"), th.timePicker.helpText);
        column->addWidget(help);
        auto *headline = new theme::TextLabel(dates::longDateLabel(start),
                                              kHeadlineStyle.withColor(th.datePicker.headerText));
        headline->setObjectName(QStringLiteral("datePickerHeadline"));
        column->addWidget(headline);

        auto *calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("datePickerCalendar"));
        calendar->setFirstDayOfWeek(Qt::Sunday);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        calendar->setGridVisible(false);
        calendar->setDateRange(toQDate(low), toQDate(high));
        calendar->setSelectedDate(toQDate(start));
        themeCalendar(calendar, th, colors);
        markToday(calendar, th.datePicker);
        column->addWidget(calendar, 1);
        // Connected after the starting day is selected, so that first selection does not run it;
        // the headline was already created with the same day. The headline is the context object,
        // which ends the connection when it is destroyed.
        QObject::connect(calendar, &QCalendarWidget::selectionChanged, headline, [calendar, headline] {
            headline->setText(dates::longDateLabel(fromQDate(calendar->selectedDate())));
        });
        // Qt emits this signal for Enter or a double click on a day, whereas a single click only
        // changes the selection. Closing with the date gives the same kind of result as "OK".
        QObject::connect(calendar, &QCalendarWidget::activated, &surface,
                         [s = &surface](const QDate &date) { s->close(date); });

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(th.tokens.spacing.md);
        buttons->addStretch(1);
        QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("datePickerCancel"));
        QPushButton *ok = dialogButton(QStringLiteral("OK"), QStringLiteral("datePickerOk"));
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        column->addLayout(buttons);
        // Dismissing carries no day, and the awaiting side reads that as no pick.
        QObject::connect(cancel, &QPushButton::clicked, &surface, [s = &surface] { s->dismiss(); });
        // The selection is read at the click, not when the button is wired, so it is the day the
        // headline shows at that moment.
        QObject::connect(ok, &QPushButton::clicked, &surface,
                         [s = &surface, calendar] { s->close(calendar->selectedDate()); });
        surface.setInitialFocus(calendar);
        return box;
    };
    return overlay::openCardDialog(context, content, kDialogWidth);
}

// The days are taken by value because a coroutine can outlive the full expression that called it,
// and reference parameters could then point at destroyed temporaries.
QCoro::Task<std::optional<LocalDate>> pickDate(QWidget *context, LocalDate first, LocalDate initial,
                                               LocalDate last)
{
    QCoro::Task<overlay::SurfaceResult> waiting = overlay::resultOf(openDatePicker(context, first, initial, last));
    const overlay::SurfaceResult result = co_await std::move(waiting);
    // Covers both a result that is absent and one holding something that cannot become a date.
    if (!result || !result->canConvert<QDate>())
        co_return std::nullopt;
    const QDate picked = result->toDate();
    // A QVariant can be convertible in type and still give an invalid QDate, as a text that is no
    // date does. Such a value must not reach the LocalDate constructor.
    if (!picked.isValid())
        co_return std::nullopt;
    co_return fromQDate(picked);
}

} // namespace schedule
