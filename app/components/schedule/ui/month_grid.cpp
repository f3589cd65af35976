/*
 * Shows one month as a fixed pool of 42 day cells that are built once and refilled whenever the
 * month or the selected day changes. The header buttons and a tap on a neighbouring month's day go
 * through showMonth(), which stores the first of the month and calls refresh(). A tap on a day
 * reaches activate(), which reports it to the owner but does not mark it. The mark moves when the
 * owner answers with setSelectedDate().
 */
#include "app/components/schedule/ui/month_grid.h"

#include "app/components/display/ui/small_views.h"
#include "app/components/dates/state/day_labels.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "toolkit/time/today.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace schedule {

namespace {

// The most a month can need: 31 days that start in the last column take 6 + 31 = 37 cells, more
// than the 35 of five rows.
constexpr int kWeeks = 6;
constexpr int kCircle = 28;
constexpr int kMinCellWidth = 32;
constexpr int kGridStepGlyph = 18;
constexpr int kDotGlyph = 6;
constexpr char32_t kPrevious = 0xE15E;
constexpr char32_t kThisMonth = 0xE163;
constexpr char32_t kNext = 0xE15F;
const theme::TextStyle kGridTitle{12, 700, 0, 1.3, {}};
const theme::TextStyle kWeekdayStyle{10, 700, 0, 1.3, {}};

class WeekdayHeader final : public QWidget {
public:
    WeekdayHeader() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return {7 * kMinCellWidth, int(kWeekdayStyle.linePixels()) + 2}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        static const char *const letters[] = {"S", "M", "T", "W", "T", "F", "S"};
        QPainter p(this);
        p.setFont(kWeekdayStyle.font());
        p.setPen(theme::appColorsOf(this).textMuted);
        const qreal column = width() / 7.0;
        for (int i = 0; i < 7; ++i)
            p.drawText(QRectF(i * column, 0, column, height()), Qt::AlignCenter, QString::fromLatin1(letters[i]));
    }
};

} // namespace

// ---- a day ----------------------------------------------------------------------------------

MonthDayCell::MonthDayCell(QWidget *parent) : Pressable(nullptr, parent)
{
    setCornerRadius(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MonthDayCell::setCell(const MonthCell &cell, bool selected, bool today)
{
    // Compared before the fields are overwritten, since setSelected() below changes what
    // isSelected() returns.
    const bool changed = !(cell == m_cell) || today != m_today || selected != isSelected();
    m_cell = cell;
    m_today = today;
    setSelected(selected);
    if (changed) {
        setLabel(QString::number(cell.date.day()) + QLatin1Char(' ') + dates::monthName(cell.date.month()));
        update();
    }
    // Brings back a cell that refresh() hid while a shorter month was shown.
    setVisible(true);
}

QSize MonthDayCell::sizeHint() const
{
    const int side = interaction::touchTargetSize(this);
    return {std::max(kMinCellWidth, side), side};
}

QSize MonthDayCell::minimumSizeHint() const
{
    // Narrower than the size hint when the touch target is above 32 px, so seven columns can still
    // shrink to 7 * 32 = 224 px, the width the weekday header asks for.
    return {kMinCellWidth, interaction::touchTargetSize(this)};
}

void MonthDayCell::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    const QString number = QString::number(m_cell.date.day());
    // Days of a neighbouring month are drawn faded and return here, so they get neither the fill
    // nor the ring.
    if (!m_cell.inMonth) {
        QColor faded = colors.textMuted;
        faded.setAlphaF(faded.alphaF() * 0.5);
        p.setFont(theme::TextStyle{11, 500, 0, 1.3, {}}.font());
        p.setPen(faded);
        p.drawText(QRectF(rect()), Qt::AlignCenter, number);
        return;
    }
    const QRectF circle(QPointF(width() / 2.0 - kCircle / 2.0, height() / 2.0 - kCircle / 2.0), QSizeF(kCircle, kCircle));
    QColor ink = colors.text;
    int weight = 400;
    // Selection is tested first: when today is also the selected day it gets the fill and no ring.
    if (isSelected()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colors.brand);
        p.drawEllipse(circle);
        ink = Qt::white;
        weight = 700;
    } else if (m_today) {
        p.setPen(QPen(colors.borderStrong, 1.5));
        p.setBrush(Qt::NoBrush);
        // The 1.5 px pen straddles its path, so an inset of half of it keeps the ring's outer edge
        // on the same 28 px circle as the fill.
        p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        weight = 700;
    }
    p.setFont(theme::TextStyle{11, weight, 0, 1.3, {}}.font());
    p.setPen(ink);
    p.drawText(circle, Qt::AlignCenter, number);
}

// ---- the grid -------------------------------------------------------------------------------

MonthGrid::MonthGrid(std::optional<LocalDate> selectedDate, OnDateSelected onDateSelected, QWidget *parent)
    : QWidget(parent), m_selected(selectedDate), m_onDateSelected(std::move(onDateSelected)),
      m_month(firstOfMonth(selectedDate.value_or(toolkit::time::todayLocalDate())))
{
    setObjectName(QStringLiteral("monthGrid"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    m_title = new theme::TextLabel(QString(), kGridTitle);
    m_title->setObjectName(QStringLiteral("monthGridTitle"));
    header->addWidget(m_title, 1);
    const auto button = [this, header](char32_t glyph, int size, const QString &label, void (MonthGrid::*step)(),
                                       bool mirrored) {
        auto *b = new display::IconChipButton(glyph, label, [this, step] { (this->*step)(); }, size);
        b->setMirroredInRtl(mirrored);
        header->addWidget(b);
    };
    button(kPrevious, kGridStepGlyph, QStringLiteral("Previous month"), &MonthGrid::showPreviousMonth, true);
    button(kThisMonth, kDotGlyph, QStringLiteral("Go to this month"), &MonthGrid::showThisMonth, false);
    button(kNext, kGridStepGlyph, QStringLiteral("Next month"), &MonthGrid::showNextMonth, true);
    column->addLayout(header);
    column->addSpacing(4);
    column->addWidget(new WeekdayHeader);
    column->addSpacing(2);

    auto *weeks = new QGridLayout;
    weeks->setContentsMargins(0, 0, 0, 0);
    weeks->setSpacing(0);
    for (int r = 0; r < kWeeks; ++r)
        for (int p = 0; p < 7; ++p) {
            auto *cell = new MonthDayCell;
            // The handler reads the cell's day at the time of the tap, so it is set once although
            // refresh() keeps giving the cell other days.
            cell->setOnTap([this, cell] { activate(cell->cell()); });
            weeks->addWidget(cell, r, p);
            m_cells.append(cell);
        }
    for (int p = 0; p < 7; ++p)
        weeks->setColumnStretch(p, 1);
    column->addLayout(weeks);
    // Must come last: it fills m_title and the cells, and setCell() shows them. Before the layouts
    // are attached to this widget the cells have no parent, and showing one would open it as a
    // window of its own.
    refresh();
}

// Does not call the callback, so an owner can call this in answer to a report without starting a
// loop.
void MonthGrid::setSelectedDate(std::optional<LocalDate> selectedDate)
{
    if (selectedDate == m_selected)
        return;
    m_selected = selectedDate;
    refresh();
}

void MonthGrid::showMonth(const LocalDate &month)
{
    // Reducing to the first makes 17 March and 1 March the same month, so asking for the month
    // already shown does nothing.
    const LocalDate first = firstOfMonth(month);
    if (first == m_month)
        return;
    m_month = first;
    refresh();
}

void MonthGrid::showPreviousMonth() { showMonth(previousMonth(m_month)); }

void MonthGrid::showNextMonth() { showMonth(nextMonth(m_month)); }

void MonthGrid::showThisMonth() { showMonth(toolkit::time::todayLocalDate()); }

QString MonthGrid::title() const { return m_title->text(); }

void MonthGrid::refresh()
{
    m_title->setText(dates::monthLabel(m_month.month()) + QLatin1Char(' ') + QString::number(m_month.year()));
    const LocalDate today = toolkit::time::todayLocalDate();
    const QList<QList<MonthCell>> weeks = monthRows(m_month);
    m_rows = int(weeks.size());
    for (int r = 0; r < kWeeks; ++r)
        for (int p = 0; p < 7; ++p) {
            MonthDayCell *cell = m_cells[r * 7 + p];
            // Tested before weeks[r] is read, as the list has no entry for the unused rows. A
            // month of five rows hides cells 35 to 41.
            if (r >= m_rows) {
                cell->setVisible(false);
                continue;
            }
            const MonthCell &shown = weeks[r][p];
            const bool inMonth = shown.inMonth;
            // Marks need inMonth: with 31 January selected and February shown, a leading 31
            // January stays unmarked. An empty m_selected equals no date, so nothing is marked
            // then.
            cell->setCell(shown, inMonth && m_selected == shown.date, inMonth && shown.date == today);
        }
}

void MonthGrid::activate(const MonthCell &cell)
{
    // A copy is needed because `cell` refers to the tapped cell's own data, which showMonth()
    // rewrites. In January 2024 cell 32 holds 1 February; once February is shown the same cell
    // holds 29 February, and that day would be reported.
    const LocalDate day = cell.date;
    if (!cell.inMonth)
        showMonth(day);
    if (m_onDateSelected)
        m_onDateSelected(day);
}

QList<MonthDayCell *> MonthGrid::shownCells() const
{
    // Leaves out the hidden cells, which may still hold days of a month shown earlier.
    return m_cells.mid(0, m_rows * 7);
}

// Also finds a neighbouring month's day that is on the grid; the result is null for a day that is
// not, so callers have to check it.
MonthDayCell *MonthGrid::cellFor(const LocalDate &day) const
{
    for (MonthDayCell *cell : shownCells())
        if (cell->cell().date == day)
            return cell;
    return nullptr;
}

} // namespace schedule
