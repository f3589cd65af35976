/*
 * Shows and edits the repeat rule: a Repeat row with a switch, and below it an editor that slides
 * open while repeating is on. The controls don't keep the rule themselves. A tap calls an
 * operation on the shared picker state, and sync() later writes the state's values back into the
 * widgets. The editor is built the first time repeating is on and then kept, so code that touches
 * it must allow for its absence before that. Height, fade and dimming are animated from wherever
 * they stand, except on the first sync, which jumps straight to the resting look.
 */
#include "app/components/schedule/ui/schedule_recurrence_section.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/controls/ui/control_metrics.h"
#include "app/components/dates/state/day_labels.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/schedule/ui/date_dialog.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/schedule_date_time_section.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/today.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace schedule {

using models::RecurrenceFrequency;
using models::RecurrenceScheduleType;

namespace {

constexpr char32_t kRepeatGlyph = 0xE51F;
constexpr char32_t kExpandGlyph = 0xE353;
constexpr char32_t kCalendarGlyph = 0xEF11;
constexpr int kRevealMs = 200;
constexpr int kDimMs = 150;
// The opacity of an end control whose condition isn't the chosen one. It is used both for the
// first look and as an animation target, and syncBody() compares the two, so they must stay the
// same value.
constexpr qreal kDimmed = 0.4;
constexpr int kIntervalMax = 30;
constexpr int kCountMax = 99;
// The furthest end date on offer, counted in days from today and not from the date already held.
constexpr int kEndDateMaxDays = 3650;
// The end date shown, and first offered in the dialog, while the rule has none. It isn't stored
// until the user picks a day.
constexpr int kEndDateDefaultDays = 30;
// Shared by the drop-downs, the radio options, the date button and the fading label, so that the
// parts of one row line up.
constexpr int kEndRowHeight = 28;
// A fixed label width for the three end options, so the controls behind "After" and "On" start at
// the same x although the words differ in length.
constexpr int kEndLabelBox = 44;
const theme::TextStyle kSmallStyle{12, 400, 0, 1.3, {}};
const theme::TextStyle kRepeatStyle{10, 700, 0.8, 1.3, {}};

theme::TextLabel *mutedLabel(const QString &text)
{
    return inkedLabel(text, kSmallStyle, &theme::AppColors::textMuted);
}

// A muted label that can be dimmed with the control it belongs to.
class FadingLabel final : public QWidget {
public:
    explicit FadingLabel(const QString &text) : m_text(text) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }
    QSize sizeHint() const override
    {
        // Rounded up, with one pixel to spare, so the last letter isn't cut: an advance of 30.2
        // gives 32.
        return {int(std::ceil(QFontMetricsF(kSmallStyle.font()).horizontalAdvance(m_text))) + 1, kEndRowHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.setFont(kSmallStyle.font());
        p.setPen(theme::appColorsOf(this).textMuted);
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    qreal m_opacity = 1;
};

// "Mar 14" and the calendar glyph; picks the end date while the rule ends on one.
class EndDateButton final : public interaction::Pressable {
public:
    explicit EndDateButton(std::function<void()> onTap)
    {
        setObjectName(QStringLiteral("endDateButton"));
        setLabel(QStringLiteral("Pick an end date"));
        setTooltipText(QStringLiteral("Pick an end date"));
        setCornerRadius(4);
        setMinimumTarget(0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setOnTap(std::move(onTap));
    }
    // The year isn't shown, so dates a year apart look alike here. The width follows the text,
    // which is why the geometry is updated as well as the picture.
    void setDay(const LocalDate &day)
    {
        m_text = dates::monthLabel(day.month()) + QLatin1Char(' ') + QString::number(day.day());
        updateGeometry();
        update();
    }
    [[nodiscard]] QString text() const { return m_text; }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }
    // Read by syncBody() as the starting point of a fade, so that one interrupted halfway
    // continues from what is on screen.
    [[nodiscard]] qreal opacity() const { return m_opacity; }
    QSize sizeHint() const override
    {
        const qreal text = QFontMetricsF(kSmallStyle.font()).horizontalAdvance(m_text);
        // Left margin, text, gap, glyph, right margin. A text of 36.2 makes 68.2 and so a width of
        // 69. paintEvent() places text and glyph by the same numbers, so both must change
        // together.
        return {int(std::ceil(8 + text + 4 + 12 + 8)), kEndRowHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the one pixel border falls inside the widget instead of
        // being cut at its edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        paintBackground(p);
        p.setFont(kSmallStyle.font());
        p.setPen(colors.text);
        const qreal text = QFontMetricsF(kSmallStyle.font()).horizontalAdvance(m_text);
        p.drawText(QRectF(8, 0, text + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        overlay::drawGlyph(p, QRectF(8 + text + 4, 0, 12, height()), kCalendarGlyph, 12, colors.textMuted);
    }

private:
    QString m_text;
    qreal m_opacity = 1;
};

// Holds the body and grows with it: its height is the body's times the reveal.
class RevealBox final : public QWidget {
public:
    explicit RevealBox(QWidget *parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Takes the body over as a child. Meant to be called once, since an earlier body would be
    // neither removed nor hidden. setParent() hides a widget, hence the explicit show(). At
    // progress 0 the box has no height, so nothing of the body appears before setProgress() is
    // called.
    void setBody(QWidget *body)
    {
        m_body = body;
        body->setParent(this);
        m_fade = new QGraphicsOpacityEffect(body);
        m_fade->setEnabled(false);
        body->setGraphicsEffect(m_fade);
        body->show();
        placeBody();
    }
    // Sets fade, visibility and height from one number between 0 and 1. At 0 the body is hidden
    // outright, which also takes its controls out of the keyboard's tab order.
    void setProgress(qreal progress)
    {
        m_progress = progress;
        if (m_fade) {
            // The effect costs a paint pass of its own: on only while the fade runs.
            m_fade->setEnabled(progress > 0 && progress < 1);
            m_fade->setOpacity(progress);
        }
        if (m_body)
            m_body->setVisible(progress > 0);
        updateGeometry();
    }
    [[nodiscard]] qreal progress() const { return m_progress; }
    // To be called when rows inside the body appear or vanish. The box has no layout of its own,
    // and a changed body at an unchanged width causes no resize event, so the body would otherwise
    // keep its old height.
    void bodyChanged()
    {
        updateGeometry();
        placeBody();
    }
    QSize sizeHint() const override { return {0, heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        if (!m_body || m_progress <= 0)
            return 0;
        // A body 210 high at progress 0.25 gives 52.5, rounded up to 53. Rounding up keeps the box
        // from being shorter than the share of the body it should show.
        return int(std::ceil(bodyHeight(w) * m_progress));
    }

protected:
    void resizeEvent(QResizeEvent *) override { placeBody(); }

private:
    // The body holds wrapping chip rows, so its height is asked for at the given width where it
    // supports that. Callers must have checked that there is a body.
    [[nodiscard]] int bodyHeight(int w) const
    {
        return m_body->hasHeightForWidth() ? m_body->heightForWidth(w) : m_body->sizeHint().height();
    }
    // The body gets its full height whatever the progress, and the box clips it. The reveal
    // therefore uncovers the content from the top and doesn't squeeze its rows.
    void placeBody()
    {
        if (m_body && width() > 0)
            m_body->setGeometry(0, 0, width(), bodyHeight(width()));
    }

    QWidget *m_body = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    qreal m_progress = 0;
};

// The whole numbers from first to last, plus the value itself when it lies outside, in ascending
// order. With 1 to 30, a value of 45 gives 1 to 30 and then 45, while a value of 7 adds nothing. A
// rule with an unusual number can so be shown and kept.
QList<qint64> withExtra(int first, int last, qint64 value)
{
    QList<qint64> entries;
    for (int i = first; i <= last; ++i)
        entries << i;
    if (value < first || value > last) {
        entries << value;
        std::sort(entries.begin(), entries.end());
    }
    return entries;
}

} // namespace

// ---- small controls -------------------------------------------------------------------------

NumberDropDown::NumberDropDown(int first, int last, bool expandGlyph, std::function<void(qint64)> onChosen,
                               QWidget *parent)
    : Pressable(nullptr, parent), m_first(first), m_last(last), m_expandGlyph(expandGlyph),
      m_onChosen(std::move(onChosen))
{
    setCornerRadius(expandGlyph ? 4 : 6);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The tap starts a coroutine and doesn't wait for it; the choice arrives later through
    // choose().
    setOnTap([this] { toolkit::async::runDetached(openList(), QStringLiteral("[NumberDropDown]")); });
}

// Only shows the value and doesn't call m_onChosen, so writing the state back into the control
// can't set off another change.
void NumberDropDown::setValue(qint64 value)
{
    m_value = value;
    setLabel(QString::number(value));
    update();
}

QList<qint64> NumberDropDown::entries() const { return withExtra(m_first, m_last, m_value); }

// Reports the choice without storing it. The control keeps showing the old number until its owner
// calls setValue(), here through the state's update and syncBody().
void NumberDropDown::choose(qint64 value)
{
    interaction::haptics::selectionClick();
    if (m_onChosen)
        m_onChosen(value);
}

void NumberDropDown::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

QSize NumberDropDown::sizeHint() const { return {52, kEndRowHeight}; }

QCoro::Task<> NumberDropDown::openList()
{
    // Taken before the wait, because the drop-down may be destroyed while the menu is open. After
    // the co_await no member may be used until the guard has been checked.
    const auto guard = m_lifetime.guard();
    QList<overlay::MenuOption> options;
    // The number as text is both the entry's id and its label, and the chosen id is turned back
    // into a number below. The current value's text marks the current entry, which withExtra() has
    // made sure is in the list.
    for (qint64 entry : entries())
        options.append({QString::number(entry), QChar(), QString::number(entry)});
    const QRectF anchor(mapTo(window(), QPointF(0, 0)), QSizeF(size()));
    QCoro::Task<std::optional<QString>> asking =
        overlay::showAnchoredMenu(anchor, this, options, QString::number(m_value));
    const std::optional<QString> chosen = co_await std::move(asking);
    // Closing the menu without a choice ends here, and nothing is reported.
    if (!guard || !chosen)
        co_return;
    bool ok = false;
    const qint64 value = chosen->toLongLong(&ok);
    if (ok)
        choose(value);
}

void NumberDropDown::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius(), cornerRadius());
    paintBackground(p);
    p.setFont(kSmallStyle.font());
    p.setPen(colors.text);
    // With the glyph, the text gets 52 - 8 - 18 = 26 pixels and ends at 34, while the 16 wide
    // glyph box starts at 32. Without it, the text may use everything after the left margin.
    const int glyphRoom = m_expandGlyph ? 18 : 0;
    p.drawText(QRectF(8, 0, width() - 8 - glyphRoom, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(m_value));
    if (m_expandGlyph)
        overlay::drawGlyph(p, QRectF(width() - 20, 0, 16, height()), kExpandGlyph, 16, colors.textMuted);
}

RecurrenceRadioOption::RecurrenceRadioOption(const QString &label, int labelBox, std::function<void()> onTap,
                                             QWidget *parent)
    : Pressable(nullptr, parent), m_label(label), m_labelBox(labelBox)
{
    setLabel(label);
    setRadioMark(true);
    setCornerRadius(6);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

QSize RecurrenceRadioOption::sizeHint() const
{
    const theme::TextStyle bold{12, 700, 0, 1.3, {}};
    // Measured in bold even while the option is drawn in regular weight, so that selecting it
    // doesn't widen it and push its neighbours along. A positive label box replaces the
    // measurement: 44 gives a total width of 74.
    const int label = m_labelBox > 0 ? m_labelBox
                                     : int(std::ceil(QFontMetricsF(bold.font()).horizontalAdvance(m_label))) + 1;
    return {4 + 16 + 6 + label + 4, kEndRowHeight};
}

void RecurrenceRadioOption::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    const bool marked = isSelected();
    // The pen is 2 wide and is drawn centred on the outline, so a 14 pixel ellipse covers 16
    // pixels. At a height of 28 the ring's box starts at y 7 and its centre is at 14, level with
    // the text.
    const QRectF ring(4 + 1, (height() - 16) / 2.0 + 1, 14, 14);
    p.setPen(QPen(marked ? colors.text : colors.textMuted, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    if (marked) {
        p.setPen(Qt::NoPen);
        p.setBrush(colors.text);
        p.drawEllipse(ring.center(), 3, 3);
    }
    p.setFont(theme::TextStyle{12, marked ? 700 : 400, 0, 1.3, {}}.font());
    p.setPen(colors.text);
    p.drawText(QRectF(4 + 16 + 6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

// Weekdays count from 0 for Monday to 6 for Sunday here, while dates::weekdayName() counts from 1,
// hence the + 1 for the label.
WeekdayToggle::WeekdayToggle(int weekday, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_weekday(weekday), m_motion(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("weekday_") + QString::number(weekday));
    setLabel(dates::weekdayName(weekday + 1));
    setCornerRadius(14);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_on = v.toReal();
        update();
    });
}

// Indexes the table directly, so the weekday must be from 0 to 6. WeekdayToggleRow creates just
// these seven.
QString WeekdayToggle::letter() const
{
    static const char *const letters[] = {"M", "T", "W", "T", "F", "S", "S"};
    return QString::fromLatin1(letters[m_weekday]);
}

// The selected state changes at once and only the look follows. The fade starts at the current
// m_on, so a second tap halfway turns back from there without a jump. A call with the state
// already shown returns early and leaves a running fade alone, which matters because each sync
// calls this for all seven days.
void WeekdayToggle::setOn(bool on)
{
    if (on == isSelected())
        return;
    setSelected(on);
    m_motion->stop();
    m_motion->setStartValue(m_on);
    m_motion->setEndValue(on ? 1.0 : 0.0);
    m_motion->setDuration(kDimMs);
    lifecycle::playOrSettle(*m_motion);
}

void WeekdayToggle::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // The animated value counts only while the animation runs; at rest the selected state decides.
    // The resting look so doesn't depend on which value the animation delivered last.
    const qreal t = m_motion->state() == QAbstractAnimation::Running ? m_on : (isSelected() ? 1 : 0);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = colors.text;
    // Fill and ring trade places as t goes from 0 to 1. At 0.25 the disc has a quarter of its
    // opacity and the ring three quarters, and the letter's colour moves by the same share towards
    // the background so that it stays readable on the disc.
    fill.setAlphaF(fill.alphaF() * t);
    QColor ring = colors.border;
    ring.setAlphaF(ring.alphaF() * (1 - t));
    p.setPen(QPen(ring, 1));
    p.setBrush(fill);
    p.drawEllipse(circle);
    paintBackground(p);
    p.setFont(theme::TextStyle{11, isSelected() ? 700 : 400, 0, 1.3, {}}.font());
    p.setPen(controls::mixColor(colors.text, colors.background, t));
    p.drawText(QRectF(rect()), Qt::AlignCenter, letter());
}

WeekdayToggleRow::WeekdayToggleRow(std::function<void(QList<qint64>)> onChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("weekdayToggleRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int day = 0; day < 7; ++day) {
        if (day > 0)
            row->addStretch(1);
        // Works on a copy and reports the whole new list; m_weekdays changes only when
        // setWeekdays() brings the answer back. A new day goes to the end, so 0 and 4 plus a tap
        // on 2 is reported as 0, 4, 2, unsorted. Turning off the last day reports an empty list.
        auto *toggle = new WeekdayToggle(day, [this, day] {
            QList<qint64> next = m_weekdays;
            if (next.contains(day))
                next.removeAll(day);
            else
                next.append(day);
            if (m_onChanged)
                m_onChanged(next);
        });
        row->addWidget(toggle);
        m_toggles.append(toggle);
    }
}

void WeekdayToggleRow::setWeekdays(const QList<qint64> &weekdays)
{
    m_weekdays = weekdays;
    for (WeekdayToggle *toggle : m_toggles)
        toggle->setOn(weekdays.contains(toggle->weekday()));
}

// Names the date's weekday by its place in the month. A week of -1 stands for the last one, so
// such a Friday reads "On the last Friday".
QString monthWeekdayText(const LocalDate &date)
{
    const int week = weekOfMonth(date);
    return QStringLiteral("On the ") + (week == -1 ? QStringLiteral("last") : ordinalSuffix(week)) + QLatin1Char(' ')
           + dates::weekdayName(date.weekday());
}

// The unit alone, without the number: weekly gives "week" for 1 and "weeks" for 2. The switch has
// no default, so a new frequency needs its own case or the unit stays empty.
QString intervalUnit(RecurrenceFrequency frequency, qint64 interval)
{
    QString unit;
    switch (frequency) {
    case RecurrenceFrequency::daily:
        unit = QStringLiteral("day");
        break;
    case RecurrenceFrequency::weekly:
        unit = QStringLiteral("week");
        break;
    case RecurrenceFrequency::monthly:
        unit = QStringLiteral("month");
        break;
    case RecurrenceFrequency::yearly:
        unit = QStringLiteral("year");
        break;
    }
    return interval > 1 ? unit + QLatin1Char('s') : unit;
}

// Both chips start without text and unselected, and get both from showFor(). A tap only reports
// the anchor. onChosen is called without a check here, so it must be set.
MonthAnchorChooser::MonthAnchorChooser(std::function<void(MonthAnchor)> onChosen, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("monthAnchorChooser"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(mutedLabel(QStringLiteral("Comes back")));
    auto *chips = new QWidget;
    auto *flow = new structure::FlowLayout(chips, 5, 5);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto chip = [onChosen, flow](MonthAnchor anchor) {
        auto *c = new controls::ChoiceChip(QString(), false, [onChosen, anchor] {
            interaction::haptics::selectionClick();
            onChosen(anchor);
        });
        flow->addWidget(c);
        return c;
    };
    m_day = chip(MonthAnchor::day);
    m_weekday = chip(MonthAnchor::weekday);
    column->addWidget(chips);
}

// Both texts come from the same date, so the two chips describe the same occurrence in two ways.
// Must run again when either the date or the anchor changes.
void MonthAnchorChooser::showFor(const LocalDate &date, MonthAnchor anchor)
{
    m_day->setText(QStringLiteral("On day ") + QString::number(date.day()));
    m_weekday->setText(monthWeekdayText(date));
    m_day->setChipSelected(anchor == MonthAnchor::day);
    m_weekday->setChipSelected(anchor == MonthAnchor::weekday);
}

// ---- the section ----------------------------------------------------------------------------

struct ScheduleRecurrenceSection::Body {
    QWidget *widget = nullptr;
    // Daily, weekly, monthly, yearly. syncBody() matches the chips by position, so this order and
    // its own array must agree.
    QList<controls::ChoiceChip *> frequencies;
    NumberDropDown *interval = nullptr;
    theme::TextLabel *unit = nullptr;
    MonthAnchorChooser *anchor = nullptr;
    // The "On" label together with the toggle row, so both are hidden at once for rules that
    // aren't weekly.
    QWidget *weekdays = nullptr;
    WeekdayToggleRow *weekdayRow = nullptr;
    RecurrenceRadioOption *fixed = nullptr;
    RecurrenceRadioOption *relative = nullptr;
    RecurrenceRadioOption *never = nullptr;
    RecurrenceRadioOption *after = nullptr;
    RecurrenceRadioOption *on = nullptr;
    NumberDropDown *count = nullptr;
    FadingLabel *times = nullptr;
    EndDateButton *endDate = nullptr;
    QVariantAnimation *countDim = nullptr;
    QVariantAnimation *dateDim = nullptr;
    // Belongs to the section, while the two dimming animations belong to the body's widget. All
    // three are created in ensureBody().
    QVariantAnimation *reveal = nullptr;
};

ScheduleRecurrenceSection::ScheduleRecurrenceSection(SchedulePickerState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("scheduleRecurrenceSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // One tap target; the switch only shows the state.
    auto *rowContent = new QWidget;
    auto *row = new QHBoxLayout(rowContent);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    auto *caption = sectionCaption(kRepeatGlyph, QStringLiteral("REPEAT"));
    row->addWidget(caption, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_switch = new theme::Switch;
    // Clicks pass through to the row behind, which does the toggling. If the switch took them too,
    // a tap on it would not reach the row.
    m_switch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_switch->setFocusPolicy(Qt::NoFocus);
    m_switch->setAccessibleName(QString());
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    m_repeatRow = new interaction::Pressable(rowContent);
    m_repeatRow->setObjectName(QStringLiteral("repeatRow"));
    m_repeatRow->setLabel(QStringLiteral("Repeat"));
    m_repeatRow->setCornerRadius(8);
    // Asks the state for the opposite of what it holds now. The switch itself moves only in
    // sync(), so it can't disagree with the state.
    m_repeatRow->setOnTap([this] { m_state.setRepeatEnabled(!m_state.values().repeatEnabled); });
    column->addWidget(m_repeatRow);

    m_revealBox = new RevealBox;
    column->addWidget(m_revealBox);
    // Runs while m_synced is still false, so a rule that is already on appears open without
    // animation. Only later syncs animate the reveal.
    sync();
    m_synced = true;
}

ScheduleRecurrenceSection::~ScheduleRecurrenceSection() = default;

// Null until repeating has been on once. After that the editor stays, even when repeating is
// turned off again.
QWidget *ScheduleRecurrenceSection::body() const { return m_body ? m_body->widget : nullptr; }

// The cast relies on the constructor, which puts a RevealBox in this member.
qreal ScheduleRecurrenceSection::revealed() const { return static_cast<RevealBox *>(m_revealBox)->progress(); }

// Builds the editor on first need and does nothing after that. It creates the widgets and their
// starting opacity only; most values are filled in by syncBody(), which sync() calls right
// afterwards.
void ScheduleRecurrenceSection::ensureBody()
{
    if (m_body)
        return;
    // Set before the rest is built, because the helpers and callbacks below reach the widgets
    // through m_body.
    m_body = std::make_unique<Body>();
    Body &b = *m_body;
    b.widget = new QWidget;
    b.widget->setObjectName(QStringLiteral("recurrenceEditorBody"));
    auto *column = new QVBoxLayout(b.widget);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);

    auto *frequencies = new QWidget;
    auto *flow = new structure::FlowLayout(frequencies, 5, 5);
    flow->setContentsMargins(0, 0, 0, 0);
    const std::pair<RecurrenceFrequency, const char *> names[] = {{RecurrenceFrequency::daily, "Daily"},
                                                                  {RecurrenceFrequency::weekly, "Weekly"},
                                                                  {RecurrenceFrequency::monthly, "Monthly"},
                                                                  {RecurrenceFrequency::yearly, "Yearly"}};
    for (const auto &[frequency, name] : names) {
        // A plain copy for the lambda, since structured bindings can't be captured before C++20.
        // It also keeps the callback clear of the local table, which ends with this function.
        const RecurrenceFrequency f = frequency;
        auto *chip = new controls::ChoiceChip(QString::fromLatin1(name), false, [this, f] { m_state.setFrequency(f); });
        chip->setObjectName(QStringLiteral("frequency_") + QString::fromLatin1(name));
        flow->addWidget(chip);
        b.frequencies.append(chip);
    }
    column->addWidget(frequencies);

    auto *intervalRow = new QHBoxLayout;
    intervalRow->setSpacing(8);
    intervalRow->addWidget(mutedLabel(QStringLiteral("Every")));
    b.interval = new NumberDropDown(1, kIntervalMax, false, [this](qint64 n) { m_state.setInterval(n); });
    b.interval->setObjectName(QStringLiteral("intervalDropDown"));
    intervalRow->addWidget(b.interval);
    b.unit = mutedLabel(QString());
    b.unit->setObjectName(QStringLiteral("intervalUnit"));
    intervalRow->addWidget(b.unit);
    intervalRow->addStretch(1);
    column->addLayout(intervalRow);

    b.anchor = new MonthAnchorChooser([this](MonthAnchor anchor) { m_state.setMonthAnchor(anchor); });
    column->addWidget(b.anchor);

    b.weekdays = new QWidget;
    auto *weekdaysColumn = new QVBoxLayout(b.weekdays);
    weekdaysColumn->setContentsMargins(0, 0, 0, 0);
    weekdaysColumn->setSpacing(4);
    weekdaysColumn->addWidget(mutedLabel(QStringLiteral("On")));
    b.weekdayRow = new WeekdayToggleRow([this](QList<qint64> days) { m_state.setWeekdays(std::move(days)); });
    weekdaysColumn->addWidget(b.weekdayRow);
    column->addWidget(b.weekdays);

    auto *types = new QWidget;
    auto *typeFlow = new structure::FlowLayout(types, 12, 4);
    typeFlow->setContentsMargins(0, 0, 0, 0);
    b.fixed = new RecurrenceRadioOption(QStringLiteral("Fixed"), 0,
                                        [this] { m_state.setScheduleType(RecurrenceScheduleType::fixed); });
    b.relative = new RecurrenceRadioOption(QStringLiteral("After completion"), 0,
                                           [this] { m_state.setScheduleType(RecurrenceScheduleType::relative); });
    b.fixed->setObjectName(QStringLiteral("scheduleType_fixed"));
    b.relative->setObjectName(QStringLiteral("scheduleType_relative"));
    typeFlow->addWidget(b.fixed);
    typeFlow->addWidget(b.relative);
    column->addWidget(types);

    auto *ends = new QVBoxLayout;
    ends->setSpacing(5);
    ends->addWidget(mutedLabel(QStringLiteral("Ends")));
    // One line of the "Ends" group: the option, then the controls that go with it. The trailing
    // widgets are passed in ready made, so the count, its label and the date button have to be
    // created before the rows. Capturing `ends` is fine because the helper is used only within
    // this function.
    const auto endRow = [this, ends](const QString &name, const QString &label, EndCondition condition,
                                     std::initializer_list<QWidget *> trailing) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        auto *option = new RecurrenceRadioOption(label, kEndLabelBox, [this, condition] { m_state.setEndCondition(condition); });
        option->setObjectName(name);
        row->addWidget(option);
        for (QWidget *w : trailing)
            row->addWidget(w);
        row->addStretch(1);
        ends->addLayout(row);
        return option;
    };
    b.count = new NumberDropDown(1, kCountMax, true, [this](qint64 n) { m_state.setEndCount(n); });
    b.count->setObjectName(QStringLiteral("endCountDropDown"));
    b.times = new FadingLabel(QStringLiteral("times"));
    b.endDate = new EndDateButton([this] { toolkit::async::runDetached(pickEndDate(), QStringLiteral("[Recurrence]")); });
    b.never = endRow(QStringLiteral("end_never"), QStringLiteral("Never"), EndCondition::never, {});
    b.after = endRow(QStringLiteral("end_after"), QStringLiteral("After"), EndCondition::afterCount, {b.count, b.times});
    b.on = endRow(QStringLiteral("end_on"), QStringLiteral("On"), EndCondition::onDate, {b.endDate});
    column->addLayout(ends);

    // The animation is a child of the body's widget and so goes away with the widgets it dims. It
    // is created without a target; that is set at the end of this function.
    const auto dimmer = [this](std::function<void(qreal)> apply) {
        auto *animation = new QVariantAnimation(m_body->widget);
        animation->setDuration(kDimMs);
        connect(animation, &QVariantAnimation::valueChanged, m_body->widget,
                [apply](const QVariant &v) { apply(v.toReal()); });
        return animation;
    };
    // Goes through m_body and not through the local reference `b`, which no longer exists when the
    // animation runs. The number and the word "times" share one animation so that they dim as one.
    b.countDim = dimmer([this](qreal o) {
        m_body->count->setOpacity(o);
        m_body->times->setOpacity(o);
    });
    b.dateDim = dimmer([this](qreal o) { m_body->endDate->setOpacity(o); });

    auto *box = static_cast<RevealBox *>(m_revealBox);
    // Hands the finished body to the box, which becomes its parent. The box's progress isn't
    // changed here; sync() either sets it at once or animates it.
    box->setBody(b.widget);
    b.reveal = new QVariantAnimation(this);
    b.reveal->setDuration(kRevealMs);
    connect(b.reveal, &QVariantAnimation::valueChanged, this, [box](const QVariant &v) { box->setProgress(v.toReal()); });

    // The first look is the resting one: no dimming fades in.
    const bool afterCount = m_state.values().endCondition == EndCondition::afterCount;
    const bool onDate = m_state.values().endCondition == EndCondition::onDate;
    b.count->setOpacity(afterCount ? 1 : kDimmed);
    b.times->setOpacity(afterCount ? 1 : kDimmed);
    b.endDate->setOpacity(onDate ? 1 : kDimmed);
    // Records the resting opacity as the target already reached. The syncBody() that follows finds
    // its target unchanged and starts no fade; without a target here, it would start one.
    b.countDim->setEndValue(afterCount ? 1 : kDimmed);
    b.dateDim->setEndValue(onDate ? 1 : kDimmed);
}

// Copies the state into the widgets: first the switch, then the editor's content, and last the
// reveal, so that the box opens on values that are already right. The content is also refreshed
// while repeating is off, as long as the editor exists, since it may still be sliding shut.
void ScheduleRecurrenceSection::sync()
{
    const ScheduleValues &v = m_state.values();
    m_switch->setChecked(v.repeatEnabled);
    m_repeatRow->setSelected(v.repeatEnabled);
    if (v.repeatEnabled)
        ensureBody();
    if (!m_body)
        return;
    syncBody();
    auto *box = static_cast<RevealBox *>(m_revealBox);
    if (!m_synced) {
        // Opened with a rule: shown at once.
        box->setProgress(v.repeatEnabled ? 1 : 0);
    } else if (v.repeatEnabled != m_shownEnabled) {
        // Starts from the progress on screen: switched off at 0.6, the editor closes from 0.6 and
        // doesn't first jump to fully open.
        m_body->reveal->stop();
        m_body->reveal->setStartValue(box->progress());
        m_body->reveal->setEndValue(v.repeatEnabled ? 1.0 : 0.0);
        lifecycle::playOrSettle(*m_body->reveal);
    }
    // Remembered so that a sync caused by some other change, such as a new interval, doesn't start
    // the reveal again.
    m_shownEnabled = v.repeatEnabled;
}

// Needs an existing body. It uses setters that only show values, and finishes by telling the box
// that the height may have changed.
void ScheduleRecurrenceSection::syncBody()
{
    const ScheduleValues &v = m_state.values();
    Body &b = *m_body;
    const RecurrenceFrequency order[] = {RecurrenceFrequency::daily, RecurrenceFrequency::weekly,
                                         RecurrenceFrequency::monthly, RecurrenceFrequency::yearly};
    for (int i = 0; i < 4; ++i)
        b.frequencies[i]->setChipSelected(v.frequency == order[i]);
    b.interval->setValue(v.interval);
    b.unit->setText(intervalUnit(v.frequency, v.interval));

    // The choice between day and weekday is worded from the task's date, so it is hidden without
    // one. The optional is read only under this same condition.
    const bool monthlyWithDate = v.frequency == RecurrenceFrequency::monthly && v.date;
    b.anchor->setVisible(monthlyWithDate);
    if (monthlyWithDate)
        b.anchor->showFor(*v.date, v.monthAnchor);
    b.weekdays->setVisible(v.frequency == RecurrenceFrequency::weekly);
    // Set even while the row is hidden, so the right days are there when the frequency changes to
    // weekly.
    b.weekdayRow->setWeekdays(v.weekdays);

    b.fixed->setMarked(v.scheduleType == RecurrenceScheduleType::fixed);
    b.relative->setMarked(v.scheduleType == RecurrenceScheduleType::relative);
    b.never->setMarked(v.endCondition == EndCondition::never);
    b.after->setMarked(v.endCondition == EndCondition::afterCount);
    b.on->setMarked(v.endCondition == EndCondition::onDate);

    const bool afterCount = v.endCondition == EndCondition::afterCount;
    const bool onDate = v.endCondition == EndCondition::onDate;
    // Without a count the control shows 10, which is for display only: nothing is written to the
    // state. The count and the date can be used only while their own end condition is chosen.
    b.count->setValue(v.endCount.value_or(10));
    b.count->setEnabled(afterCount);
    b.endDate->setEnabled(onDate);
    const LocalDate shownEnd = v.endDate ? LocalDate::of(*v.endDate)
                                         : toolkit::time::todayLocalDate().addDays(kEndDateDefaultDays);
    b.endDate->setDay(shownEnd);
    const auto dimTo = [](QVariantAnimation *animation, qreal current, qreal target) {
        // Compares with the target and not with the opacity on screen. A sync in the middle of a
        // fade to 0.4 sees 0.4 as the target and lets the fade run on; comparing with the current
        // opacity would restart it each time.
        if (animation->endValue().isValid() && qFuzzyCompare(animation->endValue().toReal(), target))
            return;
        animation->stop();
        animation->setStartValue(current);
        animation->setEndValue(target);
        lifecycle::playOrSettle(*animation);
    };
    // The number's opacity stands for the word "times" as well, since both are always set
    // together.
    dimTo(b.countDim, b.count->opacity(), afterCount ? 1 : kDimmed);
    dimTo(b.dateDim, b.endDate->opacity(), onDate ? 1 : kDimmed);
    // Has to come after the rows above were shown or hidden, because the box measures the body
    // again here.
    static_cast<RevealBox *>(m_revealBox)->bodyChanged();
}

// Asks for an end date and stores the answer. The dialog opens on the date the button shows: the
// one held, or today plus 30 days. The range normally starts today; with today 1 March and a held
// date of 10 January it starts on 10 January, so the day shown lies inside it.
QCoro::Task<> ScheduleRecurrenceSection::pickEndDate()
{
    const auto guard = m_lifetime.guard();
    const LocalDate today = toolkit::time::todayLocalDate();
    // Copied before the wait, so nothing below refers into the state's values while the dialog is
    // open.
    const std::optional<Timestamp> held = m_state.values().endDate;
    const LocalDate shown = held ? LocalDate::of(*held) : today.addDays(kEndDateDefaultDays);
    // An old rule's end date before today stays reachable.
    const LocalDate first = std::min(today, shown);
    QCoro::Task<std::optional<LocalDate>> picking = pickDate(this, first, shown, today.addDays(kEndDateMaxDays));
    const std::optional<LocalDate> picked = co_await std::move(picking);
    // The guard is checked first, since the section may be gone by the time the dialog answers. A
    // dialog closed without a choice leaves the end date as it was.
    if (!guard || !picked)
        co_return;
    // The day is stored as its local midnight, and LocalDate::of() turns the timestamp back into a
    // day for display. The button changes only through the sync that follows the state's update.
    m_state.setEndDate(picked->toLocalMidnight());
}

} // namespace schedule
