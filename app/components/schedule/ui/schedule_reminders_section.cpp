/*
 * Builds the reminders part once from the shared picker state and turns chip taps into changes of
 * that state. The constructor makes the widgets and ends with sync(), which reads the state again
 * and decides what is visible, highlighted and listed. A tap handler changes the state and does
 * not call sync() itself. The state is held by reference, so it has to outlive the section.
 */
#include "app/components/schedule/ui/schedule_reminders_section.h"

#include "app/components/overlay/ui/glyphs.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/schedule_chip.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace schedule {

namespace {

constexpr char32_t kBellActive = 0xF234;
constexpr char32_t kBellNone = 0xF236;
constexpr int kBellSize = 14;
constexpr int kBellGap = 8;
// Equals kBellSize + kBellGap (14 + 8), so the hint and the offsets start under the header's text,
// not under its bell.
constexpr int kIndent = 22;
// The same in both themes.
const QColor kActiveBell(0x3E, 0x57, 0x66);
const theme::TextStyle kHeaderStyle{12, 500, 0, 1.3, {}};
const theme::TextStyle kHintStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kLabelStyle{11, 500, 0, 1.3, {}};
const theme::TextStyle kTimesStyle{10, 400, 0, 1.35, {}};

struct Preset {
    qint64 minutes;
    const char *text;
};
// The order matters: sync() pairs chip i with preset i, so the chips have to be created in this
// order and none may be skipped.
constexpr Preset kPresets[] = {{15, "15m"}, {30, "30m"}, {60, "1h"}, {1440, "1 day"}};

class ReminderHeader final : public QWidget {
public:
    ReminderHeader() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    void setTimed(bool timed)
    {
        m_timed = timed;
        setAccessibleName(text());
        update();
    }
    [[nodiscard]] QString text() const
    {
        return m_timed ? QStringLiteral("Notifies at the set time") : QStringLiteral("Reminders");
    }
    QSize sizeHint() const override
    {
        // The cast drops the fraction and the added 1 makes up for it: a sum of 82.4 gives 83, so
        // the text is not cut.
        return {int(kBellSize + kBellGap + QFontMetricsF(kHeaderStyle.font()).horizontalAdvance(text())) + 1,
                int(std::ceil(std::max<qreal>(kBellSize, kHeaderStyle.linePixels())))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor muted = theme::appColorsOf(this).textMuted;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        overlay::drawGlyph(p, QRectF(0, 0, kBellSize, height()), m_timed ? kBellActive : kBellNone, kBellSize,
                           m_timed ? kActiveBell : muted);
        p.setFont(kHeaderStyle.font());
        p.setPen(muted);
        p.drawText(QRectF(kBellSize + kBellGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    bool m_timed = false;
};

} // namespace

// With a due time of 10:00 and offsets 15, 0, 30 the result is the texts for 9:45 and 9:30. The
// texts carry no day, so a reminder on the day before looks like one on the due day.
QStringList reminderTimes(const LocalDate &day, TimeOfDay time, const QList<qint64> &offsets)
{
    QStringList times;
    const Timestamp due = atTimeOfDay(day, time);
    for (qint64 offset : offsets)
        if (offset != 0)
            times << services::formatClockTime(due.addSeconds(-offset * 60));
    return times;
}

ScheduleRemindersSection::ScheduleRemindersSection(SchedulePickerState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("scheduleRemindersSection"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_header = new ReminderHeader;
    m_header->setObjectName(QStringLiteral("remindersHeader"));
    column->addWidget(m_header);

    m_hint = inkedLabel(QStringLiteral("Set a time to enable reminders"), kHintStyle, &theme::AppColors::textFaint);
    m_hint->setContentsMargins(kIndent, 0, 0, 0);
    column->addWidget(m_hint);

    // Label, chips and times share this parent, so sync() hides or shows them with one call.
    m_offsets = new QWidget;
    auto *offsetsColumn = new QVBoxLayout(m_offsets);
    offsetsColumn->setContentsMargins(kIndent, 0, 0, 0);
    offsetsColumn->setSpacing(6);
    offsetsColumn->addWidget(inkedLabel(QStringLiteral("Remind earlier"), kLabelStyle, &theme::AppColors::textFaint));
    auto *chips = new QWidget;
    auto *flow = new structure::FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Preset &preset : kPresets) {
        const qint64 minutes = preset.minutes;
        auto *chip = new ScheduleChip(ChipKind::reminder, QString::fromLatin1(preset.text),
                                      [this, minutes] { m_state.toggleReminderOffset(minutes); });
        chip->setObjectName(QStringLiteral("reminderChip_") + QString::number(minutes));
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    offsetsColumn->addWidget(chips);
    m_times = inkedLabel(QString(), kTimesStyle, &theme::AppColors::slate);
    m_times->setObjectName(QStringLiteral("reminderTimes"));
    m_times->setWordWrap(true);
    offsetsColumn->addWidget(m_times);
    column->addWidget(m_offsets);
    // Has to come last, because sync() uses all the widgets made above.
    sync();
}

void ScheduleRemindersSection::sync()
{
    const ScheduleValues &v = m_state.values();
    const bool timed = v.time.has_value();
    static_cast<ReminderHeader *>(m_header)->setTimed(timed);
    m_hint->setVisible(!timed);
    m_offsets->setVisible(timed);
    // An offset without a preset, such as 45, highlights no chip but still gets its clock time
    // below.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setHighlighted(v.reminderOffsets.contains(kPresets[i].minutes));
    // A time without a date shows the chips but no times. The test also guards both dereferences.
    const QStringList times = timed && v.date ? reminderTimes(*v.date, *v.time, v.reminderOffsets) : QStringList();
    m_times->setText(times.join(QStringLiteral(", ")));
    m_times->setVisible(!times.isEmpty());
}

QString ScheduleRemindersSection::timesText() const
{
    // Asks about visibility relative to this section, so the answer also holds while the section
    // itself is not on screen, and a hidden m_offsets counts as hidden.
    return m_times->isVisibleTo(this) ? m_times->text() : QString();
}

} // namespace schedule
