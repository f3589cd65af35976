/*
 * Builds the settings rows for how a typed title is read, each bound to a provider in the state
 * container. A tap writes the new value to the provider's notifier and doesn't touch the widget;
 * the row's watch then updates the subtitle, switch or chips from the stored value. That way a
 * change made elsewhere shows up by the same path as a tap. TitleReadingSection stacks the rows
 * and hides all but its heading and main switch while title reading is off.
 */
#include "app/features/quick_add/ui/title_reading_section.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "toolkit/async/detached.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace quick_add_ui {

namespace {

using models::TitleParsingWord;
using quick_add::TimeOfDay;

struct WordRow {
    TitleParsingWord word;
    const char *label;
};
// The position in this table is the word number that TimeOfDayRow takes, and also the order of the
// rows on screen.
constexpr std::array<WordRow, 5> kWords{{{TitleParsingWord::morning, "Morning"},
                                         {TitleParsingWord::afternoon, "Afternoon"},
                                         {TitleParsingWord::evening, "Evening"},
                                         {TitleParsingWord::night, "Night"},
                                         {TitleParsingWord::endOfDay, "End of day"}}};
// Weekday numbers as QDate counts them, with Monday as 1. The chips are made in this order, and
// the watch in WeekEndRow relies on it.
constexpr std::array<int, 3> kWeekEnds{7, 6, 5};

TimeOfDay timeOf(const quick_add::TimeOfDayPresets &presets, TitleParsingWord word)
{
    switch (word) {
    case TitleParsingWord::morning:
        return presets.morning;
    case TitleParsingWord::afternoon:
        return presets.afternoon;
    case TitleParsingWord::evening:
        return presets.evening;
    case TitleParsingWord::night:
        return presets.night;
    case TitleParsingWord::endOfDay:
        // End of day shares the final return, which also gives every path a value. With no default
        // case, a compiler that warns about switches can point out a word added later.
        break;
    }
    return presets.endOfDay;
}

QString dayFirstSubtitle(bool dayFirst)
{
    return dayFirst ? QStringLiteral("\"10/06\" is 10 June") : QStringLiteral("\"10/06\" is 6 October");
}

// Passing the widget to the layout's constructor installs the layout, so the widget owns it and
// callers can add children at once.
QVBoxLayout *plainColumn(QWidget *widget)
{
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

// Expects 1 to 7: in that week the day of the month equals the weekday number, so 5 gives 5
// January 2024, a Friday.
QString weekdayName(int weekday)
{
    // 1 January 2024 was a Monday.
    return QLocale().toString(QDate(2024, 1, weekday), QStringLiteral("dddd"));
}

TimeOfDayRow::TimeOfDayRow(toolkit::state::Container &container, int word, QWidget *parent)
    : QWidget(parent), m_container(container), m_word(word), m_watch(container)
{
    // at() throws std::out_of_range for a word number outside the table.
    const WordRow &row = kWords.at(std::size_t(word));
    setObjectName(QStringLiteral("timeOfDay_") + models::enumNameText(row.word));
    // The tile starts without a subtitle; the time is filled in by the watch below, so the tile
    // has to exist before the watch is set up.
    m_tile = new settings::SettingsTile(QStringLiteral("timeOfDayTile"), QString::fromLatin1(row.label), QString(),
                                        [this] { pick(); });
    plainColumn(this)->addWidget(m_tile);
    m_watch.on(quick_add::titleParsingTimesProvider, [this, word = row.word](const quick_add::TimeOfDayPresets &presets) {
        const TimeOfDay time = timeOf(presets, word);
        m_tile->setSubtitle(services::formatTimeOfDay(time.hour, time.minute));
    });
}

// Opens the dial at the stored time and saves what is picked. The subtitle isn't set here, as the
// watch does that when the provider changes.
void TimeOfDayRow::pick()
{
    // The row and its guard are passed as parameters because a coroutine copies those into its own
    // frame. Captures would live in the lambda object, which is gone once this statement ends,
    // while the dial is still open.
    toolkit::async::runDetached(
        [](TimeOfDayRow *self, toolkit::async::Lifetime::Guard alive) -> QCoro::Task<> {
            const WordRow &row = kWords.at(std::size_t(self->m_word));
            const TimeOfDay now = timeOf(self->m_container.read(quick_add::titleParsingTimesProvider), row.word);
            // For the first row this reads: What "morning" means.
            const QString help = QStringLiteral("What \"") + QString::fromLatin1(row.label).toLower()
                                 + QStringLiteral("\" means");
            auto picking = schedule::pickTime(self, schedule::TimeOfDay{now.hour, now.minute}, help);
            const std::optional<schedule::TimeOfDay> picked = co_await std::move(picking);
            // The row can be destroyed while the dial is open, so the guard is tested before self
            // is used again. Closing the dial without a choice gives an empty result and keeps the
            // stored time.
            if (!alive || !picked)
                co_return;
            self->m_container.notifier(quick_add::titleParsingTimesProvider)
                .set(row.word, TimeOfDay{picked->hour, picked->minute});
        }(this, m_lifetime.guard()),
        QStringLiteral("[TitleParsingTimes] pick"));
}

DayFirstRow::DayFirstRow(toolkit::state::Container &container, QWidget *parent) : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("dayFirstRow"));
    // The tap handler captures the container and not the row, as it only reads and writes the
    // provider.
    toolkit::state::Container *state = &container;
    m_tile = new settings::SettingsTile(
        QStringLiteral("dayFirstTile"), QStringLiteral("Day before month in typed dates"), QString(),
        [state] {
            interaction::haptics::selectionClick();
            // The new value is the opposite of the stored one, not of what the switch shows, so
            // the two can't drift apart through taps.
            state->notifier(quick_add::dayFirstDatesProvider).set(!state->read(quick_add::dayFirstDatesProvider));
        },
        false);
    plainColumn(this)->addWidget(m_tile);
    m_watch.on(quick_add::dayFirstDatesProvider, [this](const bool &on) {
        m_tile->showSwitch(on);
        m_tile->setSubtitle(dayFirstSubtitle(on));
    });
}

WeekEndRow::WeekEndRow(toolkit::state::Container &container, QWidget *parent) : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("weekEndRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);
    (void)settings::addRowTexts(column, QStringLiteral("Week ends on"), QStringLiteral("\"End of week\" means this day."),
                                this);
    auto *chips = new QWidget(this);
    auto *flow = new structure::FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    toolkit::state::Container *state = &container;
    for (const int day : kWeekEnds) {
        // Each chip starts unselected and its tap only stores the day; the watch below does the
        // selecting.
        auto *chip = new controls::ChoiceChip(weekdayName(day), false, [state, day] {
            interaction::haptics::selectionClick();
            state->notifier(quick_add::weekEndsOnProvider).set(day);
        }, chips);
        chip->setObjectName(QStringLiteral("weekEnd_") + QString::number(day));
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chips);
    m_watch.on(quick_add::weekEndsOnProvider, [this](const int &day) {
        // Goes over all the chips, so selecting one also clears the one before. A stored day
        // outside kWeekEnds leaves none selected.
        for (std::size_t i = 0; i < kWeekEnds.size(); ++i)
            m_chips[qsizetype(i)]->setChipSelected(kWeekEnds[i] == day);
    });
}

void WeekEndRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.background);
    // The half-pixel inset puts the 1 px outline on whole pixels and keeps its outer half from
    // being cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

TitleReadingSection::TitleReadingSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("titleReadingSection"));
    QVBoxLayout *column = plainColumn(this);
    auto *heading = new theme::TextLabel(QStringLiteral("Reading the title"), theme::TextStyle{12, 700, 0, 1.35, {}},
                                         this);
    heading->setObjectName(QStringLiteral("titleReadingHeading"));
    heading->setContentsMargins(12, 10, 12, 4);
    structure::followAppColor(heading, &theme::AppColors::textSecondary);
    column->addWidget(heading);
    toolkit::state::Container *state = &container;
    m_enabled = new settings::SettingsTile(
        QStringLiteral("titleParsingRow"), QStringLiteral("Read dates and repeats from the title"),
        QStringLiteral("Typing \"tomorrow 5pm\" fills in the schedule as you go."),
        [state] {
            interaction::haptics::selectionClick();
            state->notifier(quick_add::titleParsingEnabledProvider)
                .set(!state->read(quick_add::titleParsingEnabledProvider));
        },
        true, this);
    column->addWidget(m_enabled);

    // The rows sit in a widget of their own so that one setVisible() call can hide them together.
    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("titleReadingDetails"));
    QVBoxLayout *details = plainColumn(m_details);
    // The loop index is passed on as the word number, so a word added to kWords gets its row
    // without a change here.
    for (int i = 0; i < int(kWords.size()); ++i)
        details->addWidget(new TimeOfDayRow(container, i, m_details));
    details->addWidget(new DayFirstRow(container, m_details));
    details->addSpacing(6);
    auto *weekEnd = new WeekEndRow(container, m_details);
    // WeekEndRow paints its own card, so this extra layout gives it a margin at the sides that the
    // tiles don't get.
    auto *inset = new QVBoxLayout;
    inset->setContentsMargins(8, 0, 8, 6);
    inset->addWidget(weekEnd);
    details->addLayout(inset);
    column->addWidget(m_details);

    m_watch.on(quick_add::titleParsingEnabledProvider, [this](const bool &on) {
        m_enabled->showSwitch(on);
        // Hiding keeps the rows and their watches alive, so they still follow their providers and
        // are up to date when shown again. A hidden widget takes no room in the column.
        m_details->setVisible(on);
    });
}

} // namespace quick_add_ui
