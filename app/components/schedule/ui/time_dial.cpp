/*
 * Lets the user choose a time of day on a clock face, by keys or in two text fields, and hands it
 * to a waiting caller. The panel keeps the time in 24-hour form whichever clock is shown; its
 * setters change that time and end in refresh(), which copies it into the widgets. The face turns
 * points into values and draws what it was last given, without changing the time itself. The text
 * fields are read back only on confirming or on leaving input mode. The result crosses the overlay
 * surface as minutes since midnight and is decoded again at the end.
 */
#include "app/components/schedule/ui/time_dial.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/services/timezone_service.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace schedule {

namespace {

constexpr int kFaceSide = 256;
constexpr qreal kLabelCircle = 20; // radius of the selected value's circle
// Both insets are measured from the edge of the face. With a side of 256 the outer ring has radius
// 128 - 28 = 100 and the inner one 128 - 64 = 64.
constexpr qreal kOuterInset = 28;
constexpr qreal kInnerInset = 64;
// Shared by the segments, the text fields and the captions' width, so the row keeps its layout
// when the entry mode changes.
constexpr QSize kSegmentSize{96, 72};
constexpr QSize kPeriodSize{52, 35};
constexpr int kPanelPadding = 24;
constexpr int kEntryGlyph = 24;
constexpr char32_t kKeyboardGlyph = 0xF144;
constexpr char32_t kClockGlyph = 0xEE2D;
const theme::TextStyle kSegmentStyle{44, 400, 0, 1.15, {}};
const theme::TextStyle kColonStyle{44, 400, 0, 1.15, {}};
const theme::TextStyle kPeriodStyle{14, 600, 0.1, 1.3, {}};
const theme::TextStyle kFaceStyle{14, 500, 0, 1.3, {}};
const theme::TextStyle kInnerFaceStyle{12, 500, 0, 1.3, {}};
const theme::TextStyle kFieldCaption{12, 400, 0, 1.35, {}};
const theme::TextStyle kErrorStyle{12, 500, 0, 1.35, {}};

// The light theme stands in when none is found for the widget.
const theme::Theme &themeAt(const QWidget *widget)
{
    const theme::Theme *t = theme::themeOf(widget);
    return t ? *t : theme::buildLightTheme();
}

// Hours 0 and 12 both give 12, and 13 gives 1.
int hour12Of(int hour)
{
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Hour 7 reads "07" on the 24-hour clock and "7" on the 12-hour one, where hour 0 reads "12".
QString hourText(int hour, bool use24Hour)
{
    return use24Hour ? twoDigits(hour) : QString::number(hour12Of(hour));
}

// Clockwise from twelve o'clock, in turns (0 … 1).
qreal turnOf(QPointF fromCentre)
{
    // The arguments are swapped and y is negated because screen y grows downwards and the turn
    // starts at the top. Straight up gives 0 and right gives 0.25; left gives -0.25, which the
    // next step lifts to 0.75.
    qreal turn = std::atan2(fromCentre.x(), -fromCentre.y()) / (2 * std::numbers::pi);
    if (turn < 0)
        turn += 1;
    return turn;
}

// The inverse of turnOf(): a turn of 0.25 lies `radius` to the right of the centre.
QPointF pointAt(QPointF centre, qreal turn, qreal radius)
{
    const qreal angle = turn * 2 * std::numbers::pi;
    return {centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle)};
}

// The text is measured first and moved back by half its size, so `centre` is its middle and not
// its corner.
void drawCentred(QPainter &p, const QString &text, const theme::TextStyle &style, QPointF centre)
{
    const theme::TextBlock block(text, style, 1e6, 1, false);
    const QSizeF size = block.size();
    block.draw(p, QPointF(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size.width(),
               Qt::AlignLeft);
}

// One of the large hour and minute boxes, or an AM/PM cell.
class DialSegment final : public interaction::Pressable {
public:
    DialSegment(const theme::TextStyle &style, QSize size, bool period)
        : m_style(style), m_size(size), m_period(period)
    {
        setMinimumTarget(0);
        setFixedSize(size);
    }

    void setText(const QString &text)
    {
        m_text = text;
        setLabel(text);
        update();
    }
    [[nodiscard]] QString text() const { return m_text; }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::TimePickerLook &look = themeAt(this).timePicker;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moved in by half a pixel so that the one-pixel border of an AM/PM cell lies wholly
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = m_period ? (isSelected() ? look.dayPeriodSelectedFill : QColor(Qt::transparent))
                               : (isSelected() ? look.hourMinuteSelectedFill : look.hourMinuteFill);
        QColor ink = m_period ? (isSelected() ? look.dayPeriodSelectedText : look.dayPeriodText)
                              : (isSelected() ? look.hourMinuteSelectedText : look.hourMinuteText);
        p.setPen(m_period ? QPen(look.border.color, 1) : QPen(Qt::NoPen));
        p.setBrush(fill);
        p.drawRoundedRect(box, m_period ? 6 : 8, m_period ? 6 : 8);
        paintBackground(p);
        drawCentred(p, m_text, m_style.withColor(ink), QRectF(rect()).center());
    }

private:
    theme::TextStyle m_style;
    QSize m_size;
    bool m_period;
    QString m_text;
};

class EntryToggle final : public interaction::Pressable {
public:
    EntryToggle() { setCornerRadius(20); }
    void setGlyph(char32_t glyph)
    {
        m_glyph = glyph;
        update();
    }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintBackground(p);
        overlay::drawGlyph(p, QRectF(rect()), m_glyph, kEntryGlyph, themeAt(this).timePicker.entryModeIcon);
    }

private:
    char32_t m_glyph = kKeyboardGlyph;
};

// The validator refuses 13 for a range of 1 to 12 but lets unfinished text stand, such as an empty
// field or a lone 0. typedTime() therefore checks the numbers again.
QLineEdit *entryField(const QString &name, int low, int high)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setValidator(new QIntValidator(low, high, field));
    field->setMaxLength(2);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(theme::lightTokens().text.dialField.font());
    field->setFixedSize(kSegmentSize);
    return field;
}

} // namespace

// ---- clock face -----------------------------------------------------------------------------

ClockFace::ClockFace(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("timeDialFace"));
    setFixedSize(kFaceSide, kFaceSide);
    setCursor(Qt::PointingHandCursor);
}

QSize ClockFace::sizeHint() const { return {kFaceSide, kFaceSide}; }

qreal ClockFace::outerRadius() const { return width() / 2.0 - kOuterInset; }

qreal ClockFace::innerRadius() const { return width() / 2.0 - kInnerInset; }

// Stores and repaints without calling m_onPick, so the panel can call it from within a pick
// without starting another one.
void ClockFace::setValues(int hour, int minute, DialMode mode, bool use24Hour)
{
    m_hour = hour;
    m_minute = minute;
    m_mode = mode;
    m_use24Hour = use24Hour;
    update();
}

// Except for choosing the ring on the 24-hour clock, only the direction from the centre counts. A
// drag that leaves the face therefore still gives a value.
int ClockFace::valueAt(QPointF point) const
{
    const QPointF fromCentre = point - QRectF(rect()).center();
    const qreal turn = turnOf(fromCentre);
    // Rounds to the nearest minute. Just before the top, 59.7 rounds to 60, and the remainder
    // brings it back to 0.
    if (m_mode == DialMode::minute)
        return int(std::lround(turn * 60)) % 60;
    const int position = int(std::lround(turn * 12)) % 12;
    if (m_use24Hour) {
        const qreal distance = std::hypot(fromCentre.x(), fromCentre.y());
        // The rings are parted halfway between their radii, at (100 + 64) / 2 = 82. At three
        // o'clock a point 70 from the centre gives 15 and one 95 away gives 3.
        const bool inner = distance < (outerRadius() + innerRadius()) / 2;
        return inner ? position + 12 : position;
    }
    // The 12-hour face has one ring and cannot tell the halves of the day apart, so the current
    // half is kept: with hour 15 set, a point at four o'clock gives 16.
    return m_hour >= 12 ? position + 12 : position;
}

// The inverse of valueAt(). Both have to agree that hours 12 to 23 lie on the inner ring of the
// 24-hour clock, or the hand would point away from where the user pressed.
QPointF ClockFace::positionOf(int value) const
{
    const QPointF centre = QRectF(rect()).center();
    if (m_mode == DialMode::minute)
        return pointAt(centre, (value % 60) / 60.0, outerRadius());
    const bool inner = m_use24Hour && value >= 12;
    return pointAt(centre, (value % 12) / 12.0, inner ? innerRadius() : outerRadius());
}

void ClockFace::paintEvent(QPaintEvent *)
{
    const theme::TimePickerLook &look = themeAt(this).timePicker;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPointF centre = box.center();
    p.setPen(Qt::NoPen);
    p.setBrush(look.dialBackground);
    p.drawEllipse(box);

    const int selected = m_mode == DialMode::minute ? m_minute : m_hour;
    const QPointF hand = positionOf(selected);
    p.setBrush(look.dialHand);
    p.drawEllipse(centre, 4, 4);
    p.setPen(QPen(look.dialHand, 2));
    p.drawLine(centre, hand);
    p.setPen(Qt::NoPen);
    p.drawEllipse(hand, kLabelCircle, kLabelCircle);

    const auto label = [&](int value, const QString &text, const theme::TextStyle &style) {
        const QPointF at = positionOf(value);
        // A label changes ink when its middle lies under the hand's circle. At minute 6 the label
        // 05 is about 10.5 pixels away and changes; at minute 7 it is about 20.9 away and does
        // not. The rings are 36 apart, so the hour opposite on the other ring is not caught.
        const bool onHand = std::hypot(at.x() - hand.x(), at.y() - hand.y()) < kLabelCircle;
        drawCentred(p, text, style.withColor(onHand ? look.dialNumberSelected : look.dialNumber), at);
    };
    if (m_mode == DialMode::minute) {
        for (int m = 0; m < 60; m += 5)
            label(m, twoDigits(m), kFaceStyle);
        // Between two labels the circle holds no number, so a small dot marks the exact minute.
        if (m_minute % 5 != 0) {
            p.setBrush(look.dialNumberSelected);
            p.drawEllipse(hand, 2, 2);
        }
        return;
    }
    if (m_use24Hour) {
        for (int h = 0; h < 12; ++h)
            label(h, twoDigits(h), kFaceStyle);
        for (int h = 12; h < 24; ++h)
            label(h, twoDigits(h), kInnerFaceStyle);
        return;
    }
    const int offset = m_hour >= 12 ? 12 : 0;
    // Hour 0 is written as 12 at the top. positionOf() takes the remainder by 12, so the labels
    // keep their places in both halves of the day.
    for (int h = 0; h < 12; ++h)
        label(h + offset, QString::number(hour12Of(h)), kFaceStyle);
}

// `released` is false for the press and for moves and true for the final release, so a plain click
// reports its value twice.
void ClockFace::pick(QPointF point, bool released)
{
    if (m_onPick)
        m_onPick(valueAt(point), released);
}

void ClockFace::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    pick(event->position(), false);
    event->accept();
}

void ClockFace::mouseMoveEvent(QMouseEvent *event)
{
    // Qt keeps sending moves to the pressed widget while the button is held, even from outside its
    // area, so the hand follows the pointer there too.
    if (m_dragging)
        pick(event->position(), false);
    event->accept();
}

void ClockFace::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only after a left press on the face, so a pick with `released` true has
    // always had one with false before it.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    pick(event->position(), true);
    event->accept();
}

// ---- the panel ------------------------------------------------------------------------------

TimePickerPanel::TimePickerPanel(TimeOfDay initial, const std::optional<QString> &helpText, bool use24Hour,
                                 QWidget *parent)
    : QWidget(parent), m_time(initial), m_use24Hour(use24Hour), m_helpText(helpText)
{
    setObjectName(QStringLiteral("timePicker"));
    // The panel itself takes the keyboard focus in dial mode; digits and arrows arrive in
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    const theme::Theme &th = themeAt(this);
    const theme::AppColors colors = theme::appColorsOf(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding / 2);
    column->setSpacing(th.tokens.spacing.lg);

    m_help = inkedLabel(QString(), th.timePicker.helpText, &theme::AppColors::textSubtle);
    m_help->setObjectName(QStringLiteral("timePickerHelp"));
    column->addWidget(m_help);

    // Hour, colon, minute, then AM/PM on the 12-hour clock.
    auto *display = new QHBoxLayout;
    display->setSpacing(th.tokens.spacing.sm);
    const auto segment = [this](const QString &name, DialMode mode) {
        auto *s = new DialSegment(kSegmentStyle, kSegmentSize, false);
        s->setObjectName(name);
        // Focus goes back to the panel, so digits typed after the tap go to the chosen part.
        s->setOnTap([this, mode] {
            setMode(mode);
            setFocus();
        });
        return s;
    };
    m_hourSegment = segment(QStringLiteral("timePickerHour"), DialMode::hour);
    m_minuteSegment = segment(QStringLiteral("timePickerMinute"), DialMode::minute);
    m_hourField = entryField(QStringLiteral("timePickerHourField"), use24Hour ? 0 : 1, use24Hour ? 23 : 12);
    m_minuteField = entryField(QStringLiteral("timePickerMinuteField"), 0, 59);
    // Index 0 is the segment and index 1 the text field, here and in the minute slot. refresh()
    // chooses by index, so the order of adding has to stay.
    m_hourSlot = new QStackedWidget;
    m_hourSlot->addWidget(m_hourSegment);
    m_hourSlot->addWidget(m_hourField);
    m_minuteSlot = new QStackedWidget;
    m_minuteSlot->addWidget(m_minuteSegment);
    m_minuteSlot->addWidget(m_minuteField);
    display->addWidget(m_hourSlot);
    auto *colon = inkedLabel(QStringLiteral(":"), kColonStyle, &theme::AppColors::text);
    colon->setAlignment(Qt::AlignCenter);
    display->addWidget(colon);
    display->addWidget(m_minuteSlot);
    m_period = new QWidget;
    auto *periodColumn = new QVBoxLayout(m_period);
    periodColumn->setContentsMargins(th.tokens.spacing.md, 0, 0, 0);
    periodColumn->setSpacing(2);
    const auto period = [this](const QString &text, bool pm) {
        auto *cell = new DialSegment(kPeriodStyle, kPeriodSize, true);
        cell->setObjectName(pm ? QStringLiteral("timePickerPm") : QStringLiteral("timePickerAm"));
        cell->setText(text);
        cell->setOnTap([this, pm] { setAfternoon(pm); });
        return cell;
    };
    m_am = period(QStringLiteral("AM"), false);
    m_pm = period(QStringLiteral("PM"), true);
    periodColumn->addWidget(m_am);
    periodColumn->addWidget(m_pm);
    // The cells are made for the 24-hour clock too and merely hidden, because refresh() sets their
    // selection in either case.
    m_period->setVisible(!use24Hour);
    display->addWidget(m_period);
    display->addStretch(1);
    column->addLayout(display);

    m_captions = new QWidget;
    auto *captions = new QHBoxLayout(m_captions);
    captions->setContentsMargins(0, 0, 0, 0);
    captions->setSpacing(th.tokens.spacing.sm);
    for (const QString &text : {QStringLiteral("Hour"), QStringLiteral("Minute")}) {
        auto *caption = inkedLabel(text, kFieldCaption, &theme::AppColors::textMuted);
        caption->setFixedWidth(kSegmentSize.width());
        captions->addWidget(caption);
        // Leaves room for the colon and one gap; the layout adds the second gap itself. "Minute"
        // thus lines up with the minute field.
        if (text == QStringLiteral("Hour"))
            captions->addSpacing(colon->sizeHint().width() + th.tokens.spacing.sm);
    }
    captions->addStretch(1);
    column->addWidget(m_captions);

    m_error = inkedLabel(QStringLiteral("Enter a valid time"), kErrorStyle, &theme::AppColors::accent);
    m_error->setObjectName(QStringLiteral("timePickerError"));
    m_error->hide();
    column->addWidget(m_error);

    m_face = new ClockFace;
    // The switch to minutes waits for the release. If it came with the press, the rest of an hour
    // drag would already be changing the minute.
    m_face->setOnPick([this](int value, bool released) {
        if (m_mode == DialMode::hour) {
            setHour(value);
            if (released)
                setMode(DialMode::minute);
        } else {
            setMinute(value);
        }
    });
    column->addWidget(m_face, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(th.tokens.spacing.md);
    m_entryToggle = new EntryToggle;
    m_entryToggle->setObjectName(QStringLiteral("timePickerEntryToggle"));
    m_entryToggle->setOnTap([this] {
        setEntryMode(m_entry == TimeEntryMode::dial ? TimeEntryMode::input : TimeEntryMode::dial);
    });
    buttons->addWidget(m_entryToggle);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("timePickerOk"));
    theme::setButtonVariant(ok, theme::ButtonVariant::text);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // Nothing has to be put back on cancelling, because m_time leaves the panel only through
    // m_onConfirm.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    for (QLineEdit *field : {m_hourField, m_minuteField}) {
        connect(field, &QLineEdit::returnPressed, this, [this] { confirm(); });
        // textEdited comes from the user's typing and not from setText(), so the message goes away
        // as soon as a correction begins.
        connect(field, &QLineEdit::textEdited, this, [this] { m_error->hide(); });
    }
    // Gives the segments, the help line and the toggle their first contents, and so needs all of
    // them to exist.
    refresh();
}

// Drops a half-typed number, so that a digit typed for the hour is not joined to one meant for the
// minute.
void TimePickerPanel::setMode(DialMode mode)
{
    m_mode = mode;
    m_typed.clear();
    refresh();
}

void TimePickerPanel::setEntryMode(TimeEntryMode mode)
{
    // Choosing the current mode again must not overwrite what has been typed in the fields.
    if (mode == m_entry)
        return;
    // A valid entry is carried over to the dial. An invalid one, such as hour 0 on the 12-hour
    // clock, is dropped and the earlier time stays.
    if (m_entry == TimeEntryMode::input) {
        if (const std::optional<TimeOfDay> typed = typedTime())
            m_time = *typed;
    }
    m_entry = mode;
    m_typed.clear();
    m_error->hide();
    if (mode == TimeEntryMode::input) {
        m_hourField->setText(hourText(m_time.hour, m_use24Hour));
        m_minuteField->setText(twoDigits(m_time.minute));
    }
    refresh();
    // Comes after refresh(), which brings the field to the front of its stack; before that the
    // field is hidden.
    if (mode == TimeEntryMode::input) {
        m_hourField->setFocus();
        m_hourField->selectAll();
    } else {
        setFocus();
    }
}

// Copies the time and both modes into the widgets. It leaves the text of the fields alone, so
// tapping AM or PM in input mode does not erase what was typed.
void TimePickerPanel::refresh()
{
    const bool dial = m_entry == TimeEntryMode::dial;
    // A text from the caller is shown in both entry modes; the defaults follow the mode.
    m_help->setText(m_helpText.value_or(dial ? QStringLiteral("SELECT TIME") : QStringLiteral("ENTER TIME")));
    m_hourSlot->setCurrentIndex(dial ? 0 : 1);
    m_minuteSlot->setCurrentIndex(dial ? 0 : 1);
    m_captions->setVisible(!dial);
    m_face->setVisible(dial);
    static_cast<DialSegment *>(m_hourSegment)->setText(hourText(m_time.hour, m_use24Hour));
    static_cast<DialSegment *>(m_minuteSegment)->setText(twoDigits(m_time.minute));
    m_hourSegment->setSelected(m_mode == DialMode::hour);
    m_minuteSegment->setSelected(m_mode == DialMode::minute);
    m_am->setSelected(m_time.hour < 12);
    m_pm->setSelected(m_time.hour >= 12);
    // Glyph and label tell which mode a tap leads to, not the current one.
    static_cast<EntryToggle *>(m_entryToggle)->setGlyph(dial ? kKeyboardGlyph : kClockGlyph);
    m_entryToggle->setLabel(dial ? QStringLiteral("Switch to text input mode")
                                 : QStringLiteral("Switch to dial picker mode"));
    m_face->setValues(m_time.hour, m_time.minute, m_mode, m_use24Hour);
}

void TimePickerPanel::setHour(int hour)
{
    // The remainder of a negative number is negative in C++, hence the added 24: -1 becomes 23,
    // and 24 becomes 0.
    m_time.hour = ((hour % 24) + 24) % 24;
    refresh();
}

void TimePickerPanel::setMinute(int minute)
{
    // Wraps without touching the hour: one step up from 10:59 gives 10:00.
    m_time.minute = ((minute % 60) + 60) % 60;
    refresh();
}

void TimePickerPanel::setAfternoon(bool pm)
{
    // Adding 12 and taking the remainder works both ways: 9 becomes 21, and 21 becomes 33 and then
    // 9. Choosing the half already set changes nothing.
    if (pm != (m_time.hour >= 12))
        m_time.hour = (m_time.hour + 12) % 24;
    refresh();
}

// An hour step runs through the whole day even on the 12-hour clock, so a step up from 11 AM gives
// 12 PM.
void TimePickerPanel::step(int delta)
{
    if (m_mode == DialMode::hour)
        setHour(m_time.hour + delta);
    else
        setMinute(m_time.minute + delta);
}

// Digits are collected in m_typed and take effect as they come. On the 12-hour clock "1" sets one
// o'clock and waits, and a "2" after it makes 12 and moves on to the minute.
void TimePickerPanel::typeDigit(int digit)
{
    QString typed = m_typed + QString::number(digit);
    if (m_mode == DialMode::hour) {
        const int low = m_use24Hour ? 0 : 1;
        const int high = m_use24Hour ? 23 : 12;
        int value = typed.toInt();
        // A number that does not fit starts again from the new digit: on the 12-hour clock "1"
        // then "5" would be 15, so the hour becomes 5. A second 0 after a first is below the
        // lowest hour and counts as a first 0 again.
        if (value > high || (typed.size() == 2 && value < low)) {
            typed = QString::number(digit);
            value = digit;
        }
        m_typed = typed;
        // A lone "0" on the 12-hour clock waits for its second digit.
        if (value >= low)
            setHour(m_use24Hour ? value : value % 12 + (m_time.hour >= 12 ? 12 : 0));
        // A second digit, or a first one that no second could follow, completes the hour.
        const int firstMax = m_use24Hour ? 2 : 1;
        // On the 24-hour clock 2 waits, since 20 to 23 may follow, while 3 is complete. On the
        // 12-hour clock 2 is already complete. setMode() also clears the typed digits.
        if (m_typed.size() >= 2 || value > firstMax)
            setMode(DialMode::minute);
        return;
    }
    if (typed.toInt() > 59)
        typed = QString::number(digit);
    m_typed = typed;
    // "4" sets minute 4 at once, and a following "5" makes it 45.
    setMinute(typed.toInt());
    // No valid minute of two digits begins with 6 to 9, so such a digit ends the number like a
    // second digit does. The mode stays on minutes and the next digit starts afresh.
    if (m_typed.size() >= 2 || typed.toInt() > 5)
        m_typed.clear();
}

// Reads the fields without changing anything. Empty or out-of-range text gives no value.
std::optional<TimeOfDay> TimePickerPanel::typedTime() const
{
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = m_hourField->text().trimmed().toInt(&hourOk);
    const int minute = m_minuteField->text().trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk || minute < 0 || minute > 59)
        return std::nullopt;
    if (m_use24Hour) {
        if (hour < 0 || hour > 23)
            return std::nullopt;
        return TimeOfDay{hour, minute};
    }
    if (hour < 1 || hour > 12)
        return std::nullopt;
    // The fields hold no half of the day, so it comes from m_time, where the AM/PM cells keep it.
    // 12 counts as 0 within its half: 12 with AM gives 0 and 12 with PM gives 12.
    return TimeOfDay{hour % 12 + (m_time.hour >= 12 ? 12 : 0), minute};
}

// Returns false, shows the error and does not call the handler when the typed text is no valid
// time.
bool TimePickerPanel::confirm()
{
    if (m_entry == TimeEntryMode::input) {
        const std::optional<TimeOfDay> typed = typedTime();
        if (!typed) {
            m_error->show();
            return false;
        }
        m_time = *typed;
    }
    // The handler can close the surface that holds this panel, so no member is used after the
    // call.
    if (m_onConfirm)
        m_onConfirm(m_time);
    return true;
}

void TimePickerPanel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        confirm();
        return;
    }
    // In input mode arrows and digits are left to the base class; the fields do their own editing.
    if (m_entry == TimeEntryMode::dial) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // An arrow ends a half-typed number, so the next digit begins a new one.
            m_typed.clear();
            step(key == Qt::Key_Up ? 1 : -1);
            event->accept();
            return;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            setMode(key == Qt::Key_Left ? DialMode::hour : DialMode::minute);
            event->accept();
            return;
        }
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            typeDigit(key - Qt::Key_0);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// ---- opening it -----------------------------------------------------------------------------

overlay::Surface *openTimePicker(QWidget *context, TimeOfDay initialTime, const std::optional<QString> &helpText)
{
    // Read once for the panel's whole life, so a change of the setting does not reach a picker
    // that is already open.
    const bool use24Hour = services::use24HourClock();
    const overlay::ContentBuilder content = [initialTime, helpText, use24Hour](overlay::Surface &surface) -> QWidget * {
        auto *panel = new TimePickerPanel(initialTime, helpText, use24Hour);
        // The time is packed into one integer, which pickTime() unpacks: 14:30 becomes 14 * 60 +
        // 30 = 870.
        panel->setOnConfirm([s = &surface](TimeOfDay time) { s->close(time.hour * 60 + time.minute); });
        panel->setOnCancel([s = &surface] { s->dismiss(); });
        // Lets digits and arrows work at once, without a click on the panel first.
        surface.setInitialFocus(panel);
        return panel;
    };
    return overlay::openCardDialog(context, content, 360);
}

// Gives no value when the surface ends without a result. `context` is read only before the wait,
// and the help text is taken by value, so it does not depend on the caller's copy.
QCoro::Task<std::optional<TimeOfDay>> pickTime(QWidget *context, TimeOfDay initialTime,
                                               std::optional<QString> helpText)
{
    QCoro::Task<overlay::SurfaceResult> waiting = overlay::resultOf(openTimePicker(context, initialTime, helpText));
    const overlay::SurfaceResult result = co_await std::move(waiting);
    if (!result)
        co_return std::nullopt;
    bool ok = false;
    const int minutes = result->toInt(&ok);
    // Accepts 0 to 1439, the minutes of one day; 870 becomes 14 and 30 again.
    if (!ok || minutes < 0 || minutes >= 24 * 60)
        co_return std::nullopt;
    co_return TimeOfDay{minutes / 60, minutes % 60};
}

} // namespace schedule
