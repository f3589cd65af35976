/*
 * Builds the date, time and duration controls of the schedule picker and keeps them in step with a
 * SchedulePickerState. Control runs one way round: taps on chips, the month grid and the clear
 * buttons change m_state, and sync() reads its values back and sets each highlight, caption and
 * visible row. The tap handlers do not call sync() themselves, so a change shows only after it has
 * been run again. The time and duration chips are known to sync() by their place in m_timeChips
 * and m_durationChips, so the order in which the constructor appends them matters.
 */
#include "app/components/schedule/ui/schedule_date_time_section.h"

#include "app/components/display/ui/small_views.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/month_grid.h"
#include "app/components/schedule/ui/schedule_chip.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "toolkit/time/today.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace schedule {

namespace {

constexpr char32_t kTodayGlyph = 0xF4BC;
constexpr char32_t kTomorrowGlyph = 0xEE8D;
constexpr char32_t kWeekendGlyph = 0xF4C2;
constexpr char32_t kCloseGlyph = 0xE16A;
constexpr char32_t kTimeGlyph = 0xEE2D;
constexpr char32_t kDurationGlyph = 0xF44A;
constexpr int kCaptionGlyph = 13;
constexpr int kCaptionGap = 5;
constexpr int kClearSide = 24;
const theme::TextStyle kCaptionStyle{10, 700, 0.8, 1.3, {}};

// A glyph followed by a text, both painted directly in the muted colour, so the ink is looked up
// anew at each repaint.
class Caption final : public QWidget {
public:
    Caption(char32_t glyph, const QString &text) : m_glyph(glyph), m_text(text)
    {
        // The text is painted and not held by a child label, so this is what gives assistive tools
        // something to read.
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const qreal text = QFontMetricsF(kCaptionStyle.font()).horizontalAdvance(m_text);
        // A text of 30.4 px needs 13 + 5 + 30.4 = 48.4, rounded up to 49, and one spare pixel
        // makes it 50.
        return {int(std::ceil(kCaptionGlyph + kCaptionGap + text)) + 1,
                int(std::ceil(std::max<qreal>(kCaptionGlyph, kCaptionStyle.linePixels())))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor ink = theme::appColorsOf(this).textMuted;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        overlay::drawGlyph(p, QRectF(0, 0, kCaptionGlyph, height()), m_glyph, kCaptionGlyph, ink);
        p.setFont(kCaptionStyle.font());
        p.setPen(ink);
        p.drawText(QRectF(kCaptionGlyph + kCaptionGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m_text);
    }

private:
    char32_t m_glyph;
    QString m_text;
};

ScheduleChip *dayChip(const QString &name, const QString &text, char32_t glyph, ChipGlyphInk ink,
                      std::function<void()> onTap, bool mirrored = false)
{
    auto *chip = new ScheduleChip(ChipKind::datePreset, text, std::move(onTap));
    chip->setObjectName(name);
    chip->setGlyph(glyph, ink, mirrored);
    return chip;
}

ScheduleChip *optionChip(const QString &name, const QString &text, std::function<void()> onTap)
{
    auto *chip = new ScheduleChip(ChipKind::option, text, std::move(onTap));
    chip->setObjectName(name);
    return chip;
}

// A caption with a clear button at its end, shown while `clear` has something to clear.
QWidget *headerRow(char32_t glyph, const QString &text, display::IconChipButton *clear)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sectionCaption(glyph, text), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // The button is only placed here; sync() decides when it is visible. The stretch before it
    // holds it at the far end of the row.
    layout->addWidget(clear, 0, Qt::AlignVCenter);
    return row;
}

display::IconChipButton *clearButton(const QString &name, const QString &label, std::function<void()> onTap)
{
    auto *button = new display::IconChipButton(kCloseGlyph, label, std::move(onTap), kCaptionGlyph);
    button->setObjectName(name);
    button->setSide(kClearSide);
    return button;
}

} // namespace

// Gives other code a caption without exposing its class, which is local to this file. The widget
// comes back without a parent, so the caller has to put it in a layout or own it.
QWidget *sectionCaption(char32_t glyph, const QString &text)
{
    return new Caption(glyph, text);
}

ScheduleDateTimeSection::ScheduleDateTimeSection(SchedulePickerState &state, std::function<void()> pickCustomTime,
                                                 QWidget *parent)
    : QWidget(parent), m_state(state), m_pickCustomTime(std::move(pickCustomTime))
{
    setObjectName(QStringLiteral("scheduleDateTimeSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *days = new QWidget;
    auto *dayFlow = new structure::FlowLayout(days, 6, 6);
    dayFlow->setContentsMargins(0, 0, 0, 0);
    // Today is asked for when the chip is tapped, not when it is built, so a section left open
    // past midnight still sets the right day. The next two chips do the same.
    m_today = dayChip(QStringLiteral("dayPreset_today"), QStringLiteral("Today"), kTodayGlyph, ChipGlyphInk::text,
                      [this] { m_state.setDate(toolkit::time::todayLocalDate()); });
    m_tomorrow = dayChip(QStringLiteral("dayPreset_tomorrow"), QStringLiteral("Tomorrow"), kTomorrowGlyph,
                         ChipGlyphInk::amber,
                         [this] { m_state.setDate(toolkit::time::todayLocalDate().addDays(1)); }, true);
    m_weekend = dayChip(QStringLiteral("dayPreset_weekend"), QStringLiteral("Weekend"), kWeekendGlyph,
                        ChipGlyphInk::slate,
                        [this] { m_state.setDate(comingSaturday(toolkit::time::todayLocalDate())); });
    m_noDate = dayChip(QStringLiteral("dayPreset_noDate"), QStringLiteral("No date"), kCloseGlyph, ChipGlyphInk::text,
                       [this] { m_state.clearDate(); });
    for (ScheduleChip *chip : {m_today, m_tomorrow, m_weekend, m_noDate})
        dayFlow->addWidget(chip);
    column->addWidget(days);
    column->addSpacing(6);

    // The grid starts on the month of the current date, or on this month without one. A picked day
    // goes to the state, and the grid's mark follows when sync() hands the date back.
    m_grid = new MonthGrid(state.values().date, [this](const LocalDate &day) { m_state.setDate(day); });
    column->addWidget(m_grid);

    // The time rows: shown while a day is set.
    m_timeRows = new QWidget;
    auto *timeColumn = new QVBoxLayout(m_timeRows);
    timeColumn->setContentsMargins(0, 6, 0, 0);
    timeColumn->setSpacing(5);
    m_clearTime = clearButton(QStringLiteral("clearTime"), QStringLiteral("Clear time"), [this] { m_state.clearTime(); });
    timeColumn->addWidget(headerRow(kTimeGlyph, QStringLiteral("TIME"), m_clearTime));
    auto *times = new QWidget;
    auto *timeFlow = new structure::FlowLayout(times, 5, 5);
    timeFlow->setContentsMargins(0, 0, 0, 0);
    const auto timeChip = [this, timeFlow](const QString &name, const QString &text, TimePreset preset,
                                           std::optional<TimeOfDay> time) {
        // Preset and time are captured by value because they are parameters of the enclosing
        // lambda and are gone by the time of a tap. Both are written on a tap: Noon stores
        // TimePreset::noon and 12:00, while "All day", which has no time, stores TimePreset::none
        // and clears the time.
        auto *chip = optionChip(name, text, [this, preset, time] {
            m_state.setTimePreset(preset);
            if (time)
                m_state.setTime(*time);
            else
                m_state.clearTime();
        });
        timeFlow->addWidget(chip);
        m_timeChips.append(chip);
    };
    timeChip(QStringLiteral("timeChip_allDay"), QStringLiteral("All day"), TimePreset::none, std::nullopt);
    timeChip(QStringLiteral("timeChip_morning"), timeOfDayLabel(9, 0), TimePreset::morning, TimeOfDay{9, 0});
    timeChip(QStringLiteral("timeChip_noon"), QStringLiteral("Noon"), TimePreset::noon, TimeOfDay{12, 0});
    timeChip(QStringLiteral("timeChip_evening"), timeOfDayLabel(17, 0), TimePreset::evening, TimeOfDay{17, 0});
    // Changes nothing in the state itself: it only asks the callback to pick a time, and does
    // nothing if none was given.
    auto *custom = optionChip(QStringLiteral("timeChip_custom"), QStringLiteral("Custom"), [this] {
        if (m_pickCustomTime)
            m_pickCustomTime();
    });
    timeFlow->addWidget(custom);
    // Has to be appended after the four presets, as sync() expects the custom chip at index 4.
    m_timeChips.append(custom);
    timeColumn->addWidget(times);
    column->addWidget(m_timeRows);

    // The duration rows: shown while a time is set.
    m_durationRows = new QWidget;
    auto *durationColumn = new QVBoxLayout(m_durationRows);
    durationColumn->setContentsMargins(0, 8, 0, 0);
    durationColumn->setSpacing(5);
    m_clearDuration = clearButton(QStringLiteral("clearDuration"), QStringLiteral("Clear duration"),
                                  [this] { m_state.clearDuration(); });
    durationColumn->addWidget(headerRow(kDurationGlyph, QStringLiteral("DURATION"), m_clearDuration));
    auto *durations = new QWidget;
    auto *durationFlow = new structure::FlowLayout(durations, 5, 5);
    durationFlow->setContentsMargins(0, 0, 0, 0);
    const auto durationChip = [this, durationFlow](const QString &name, const QString &text, DurationPreset preset,
                                                   std::optional<qint64> minutes) {
        // Works like the time chips, in minutes: "2h" stores DurationPreset::twoHours and 120, and
        // "None" stores DurationPreset::none and clears the duration.
        auto *chip = optionChip(name, text, [this, preset, minutes] {
            m_state.setDurationPreset(preset);
            if (minutes)
                m_state.setDuration(*minutes);
            else
                m_state.clearDuration();
        });
        durationFlow->addWidget(chip);
        m_durationChips.append(chip);
    };
    durationChip(QStringLiteral("durationChip_none"), QStringLiteral("None"), DurationPreset::none, std::nullopt);
    durationChip(QStringLiteral("durationChip_15"), QStringLiteral("15m"), DurationPreset::fifteenMin, 15);
    durationChip(QStringLiteral("durationChip_30"), QStringLiteral("30m"), DurationPreset::thirtyMin, 30);
    durationChip(QStringLiteral("durationChip_60"), QStringLiteral("1h"), DurationPreset::oneHour, 60);
    durationChip(QStringLiteral("durationChip_120"), QStringLiteral("2h"), DurationPreset::twoHours, 120);
    auto *customDuration = optionChip(QStringLiteral("durationChip_custom"), QStringLiteral("Custom"), [this] {
        // A second tap on a chosen custom duration keeps it.
        const bool wasCustom = m_state.values().durationPreset == DurationPreset::custom;
        m_state.setDurationPreset(DurationPreset::custom);
        // Coming from "30m" the preset was not custom, so the duration becomes 45. With custom
        // already chosen and 90 minutes set, neither condition holds and 90 stays. Custom without
        // any minutes also gets 45.
        if (!m_state.values().durationMinutes || !wasCustom)
            m_state.setDuration(45);
    });
    durationFlow->addWidget(customDuration);
    // Sits at index 5, after the five presets, where sync() looks for it.
    m_durationChips.append(customDuration);
    durationColumn->addWidget(durations);
    column->addWidget(m_durationRows);
    // Runs once everything is built, because it reaches every chip, row and clear button. The rows
    // also need their parent by then: making a widget without one visible would open it as a
    // separate window.
    sync();
}

// Derives the whole display from the state's values and changes none of them. It can be run
// repeatedly: chips ignore a highlight or text they already have, and the grid ignores an
// unchanged date.
void ScheduleDateTimeSection::sync()
{
    const ScheduleValues &v = m_state.values();
    const LocalDate today = toolkit::time::cachedToday();
    // The date is tested before it is read, since it may be empty. Each day chip is judged on its
    // own, so nothing here makes one highlight exclude another.
    m_today->setHighlighted(v.date && *v.date == today);
    m_tomorrow->setHighlighted(v.date && *v.date == today.addDays(1));
    m_weekend->setHighlighted(v.date && isComingWeekend(*v.date, today));
    m_noDate->setVisible(v.date.has_value());
    // Moves only the grid's mark. The grid does not report this back, so the state is not written
    // again from here.
    m_grid->setSelectedDate(v.date);

    m_timeRows->setVisible(v.date.has_value());
    m_clearTime->setVisible(v.time.has_value());
    // The order must match that in which the constructor appended the chips: index 2 is the Noon
    // chip and is compared with TimePreset::noon. A new preset needs its place in both lists and a
    // larger loop count.
    const TimePreset timePresets[] = {TimePreset::none, TimePreset::morning, TimePreset::noon, TimePreset::evening,
                                      TimePreset::custom};
    for (int i = 0; i < 5; ++i)
        m_timeChips[i]->setHighlighted(v.timePreset == timePresets[i]);
    // A custom time replaces the chip's word, so 14:30 is shown through timeOfDayLabel(14, 30).
    // Any other preset, or custom with no time, brings "Custom" back.
    m_timeChips[4]->setText(v.timePreset == TimePreset::custom && v.time ? timeOfDayLabel(v.time->hour, v.time->minute)
                                                                         : QStringLiteral("Custom"));

    // A time alone is not enough: without a date the duration rows are hidden too. Hiding them
    // leaves a stored duration in the state untouched.
    const bool timed = v.date && v.time;
    m_durationRows->setVisible(timed);
    m_clearDuration->setVisible(v.durationMinutes.has_value());
    // Paired by index with m_durationChips, as above: index 3 is "1h" and index 5 the custom chip.
    const DurationPreset durationPresets[] = {DurationPreset::none,     DurationPreset::fifteenMin,
                                              DurationPreset::thirtyMin, DurationPreset::oneHour,
                                              DurationPreset::twoHours, DurationPreset::custom};
    for (int i = 0; i < 6; ++i)
        m_durationChips[i]->setHighlighted(v.durationPreset == durationPresets[i]);
    // With the custom preset and 45 minutes the chip shows durationText(45). The minutes are
    // tested first because the preset can be custom while no duration is stored.
    m_durationChips[5]->setText(v.durationPreset == DurationPreset::custom && v.durationMinutes
                                    ? durationText(*v.durationMinutes)
                                    : QStringLiteral("Custom"));
}

} // namespace schedule
