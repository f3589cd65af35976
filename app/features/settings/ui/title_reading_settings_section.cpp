/*
 * Builds the rows that show the time zone and set how dates in a title are read, and keeps them in
 * step with the container. Control goes round one way: a click writes to a notifier, and the watch
 * on the same provider updates the row, so the click handlers never touch their own widgets. Tiles
 * and chips are matched to kWords and kWeekEnds by position, so m_times and m_weekEnds must be
 * filled in table order. The time picker runs as a detached coroutine that can outlive the
 * section, which is why it carries a lifetime guard.
 */
#include "app/features/settings/ui/title_reading_settings_section.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

#include <array>

namespace settings {

namespace {

using models::TitleParsingWord;

// The label is the tile's title and, in lower case, part of the picker's help text.
struct WordRow {
    TitleParsingWord word;
    const char *label;
};
// The position here is the index that pickTime() receives and that m_times uses, so a word can be
// moved or added in this one place.
constexpr std::array<WordRow, 5> kWords{{{TitleParsingWord::morning, "Morning"},
                                         {TitleParsingWord::afternoon, "Afternoon"},
                                         {TitleParsingWord::evening, "Evening"},
                                         {TitleParsingWord::night, "Night"},
                                         {TitleParsingWord::endOfDay, "End of day"}}};
// Weekday numbers count from Monday as 1, so the chips run Sunday, Saturday, Friday. The same
// number is stored by the provider and compared when a chip is marked.
constexpr std::array<int, 3> kWeekEnds{7, 6, 5};

// The switch has no default, so a compiler that checks enums can warn about a new word. End of day
// leaves the switch for the last return, which also gives any value outside the enum a result.
quick_add::TimeOfDay timeOf(const quick_add::TimeOfDayPresets &presets, TitleParsingWord word)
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
        break;
    }
    return presets.endOfDay;
}

// In the 12- or 24-hour form the platform uses.
QString clockText(quick_add::TimeOfDay time)
{
    // Hour 17 and minute 0 give "17:00" or "5:00 PM". The 12-hour form names the English locale so
    // that AM and PM do not change with the device's language.
    const QTime clock(time.hour, time.minute);
    return services::use24HourClock() ? clock.toString(QStringLiteral("HH:mm"))
                                      : QLocale(QLocale::English).toString(clock, QStringLiteral("h:mm AP"));
}

// The weekday's full name in the device's locale (1 January 2024 was a Monday).
QString weekdayName(int weekday)
{
    return QLocale().toString(QDate(2024, 1, weekday), QStringLiteral("dddd"));
}

// Both numbers are at most 12, so the sample is a valid date in either order and shows what the
// switch changes.
QString dayFirstSubtitle(bool dayFirst)
{
    return dayFirst ? QStringLiteral("\"10/06\" is 10 June") : QStringLiteral("\"10/06\" is 6 October");
}

} // namespace

TitleReadingSettingsSection::TitleReadingSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("titleReadingSettingsSection"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_timezone = new theme::TextLabel(QString(), theme::TextStyle{14, 500, 0, 1.35, colors.text});
    m_timezone->setObjectName(QStringLiteral("timezoneName"));
    column->addWidget(new SettingsControlRow(QStringLiteral("timezoneRow"), QStringLiteral("Timezone"),
                                             QStringLiteral("Detected automatically from your device."),
                                             m_timezone, this));
    column->addWidget(new structure::HairlineDivider(this));

    auto *heading = new theme::TextLabel(QStringLiteral("Reading the title"),
                                         theme::TextStyle{12, 700, 0, 1.35, colors.textSecondary}, this);
    heading->setContentsMargins(12, 12, 12, 4);
    column->addWidget(heading);
    // The handler stores the choice and no more; the watch below shows the switch's state and
    // opens or closes the details.
    m_enabled = new SettingsSwitchRow(QStringLiteral("titleParsingRow"),
                                      QStringLiteral("Read dates and repeats from the title"),
                                      QStringLiteral("Typing \"tomorrow 5pm\" fills in the schedule as you go."),
                                      [this](bool on) { m_container.notifier(quick_add::titleParsingEnabledProvider).set(on); },
                                      this);
    column->addWidget(m_enabled);

    // The widgets that matter only while title reading is on share this parent, so one
    // setVisible() call hides or shows them together.
    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("titleReadingDetails"));
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    // The lambda takes i by value, since the tile calls it long after the loop has ended.
    // Subtitles start empty and are written by the watch on the times.
    for (int i = 0; i < int(kWords.size()); ++i) {
        auto *tile = new SettingsTile(QStringLiteral("timeOfDay_") + models::enumNameText(kWords[i].word),
                                      QString::fromLatin1(kWords[i].label), QString(), [this, i] { pickTime(i); },
                                      m_details);
        details->addWidget(tile);
        m_times.append(tile);
    }
    m_dayFirst = new SettingsSwitchRow(QStringLiteral("dayFirstRow"), QStringLiteral("Day before month in typed dates"),
                                       QString(), [this](bool on) {
                                           m_container.notifier(quick_add::dayFirstDatesProvider).set(on);
                                       }, m_details);
    details->addWidget(m_dayFirst);

    auto *weekEnd = new QWidget(m_details);
    weekEnd->setObjectName(QStringLiteral("weekEndRow"));
    auto *weekColumn = new QVBoxLayout(weekEnd);
    weekColumn->setContentsMargins(12, 8, 12, 8);
    weekColumn->setSpacing(6);
    (void)addRowTexts(weekColumn, QStringLiteral("Week ends on"), QStringLiteral("\"End of week\" means this day."),
                      weekEnd);
    auto *chips = new QWidget(weekEnd);
    auto *flow = new structure::FlowLayout(chips, 6, 6);
    // Chips start unselected. A click stores the day, and the watch then marks the matching chip
    // and clears the other two.
    for (const int day : kWeekEnds) {
        auto *chip = new controls::ChoiceChip(weekdayName(day), false, [this, day] {
            interaction::haptics::selectionClick();
            m_container.notifier(quick_add::weekEndsOnProvider).set(day);
        }, chips);
        chip->setObjectName(QStringLiteral("weekEnd_") + QString::number(day));
        flow->addWidget(chip);
        m_weekEnds.append(chip);
    }
    weekColumn->addWidget(chips);
    details->addWidget(weekEnd);
    column->addWidget(m_details);

    column->addStretch(1);

    // The watches come last because their callbacks use the widgets and lists built above;
    // registered earlier, a callback could meet a null pointer or an empty list.
    m_watch.on(services::deviceTimezoneProvider, [this](const QString &zone) {
        m_timezone->setText(QString(zone).replace(QLatin1Char('_'), QLatin1Char(' ')));
    });
    m_watch.on(quick_add::titleParsingEnabledProvider, [this](const bool &on) {
        m_enabled->show(on);
        m_details->setVisible(on);
    });
    // A change to one time rewrites the five subtitles. This goes on while the details are hidden,
    // so they are current when shown again.
    m_watch.on(quick_add::titleParsingTimesProvider, [this](const quick_add::TimeOfDayPresets &presets) {
        for (int i = 0; i < int(kWords.size()); ++i)
            m_times[i]->setSubtitle(clockText(timeOf(presets, kWords[i].word)));
    });
    m_watch.on(quick_add::dayFirstDatesProvider, [this](const bool &on) {
        m_dayFirst->show(on);
        m_dayFirst->setSubtitle(dayFirstSubtitle(on));
    });
    // Selection follows the stored day: 6 marks the middle chip, and a day other than 7, 6 or 5
    // leaves none marked.
    m_watch.on(quick_add::weekEndsOnProvider, [this](const int &day) {
        for (int i = 0; i < int(kWeekEnds.size()); ++i)
            m_weekEnds[i]->setChipSelected(kWeekEnds[i] == day);
    });
}

// Asks for a new time for the word at this index in kWords and stores the answer. The index must
// be within the table, as it is not checked here.
void TitleReadingSettingsSection::pickTime(int index)
{
    // The lambda captures nothing: a coroutine's parameters are copied into its frame, while
    // captures would stay in the temporary lambda object, which is gone once this statement ends.
    toolkit::async::runDetached(
        [](TitleReadingSettingsSection *self, toolkit::async::Lifetime::Guard alive, int index) -> QCoro::Task<> {
            // The reference stays valid across the wait below because kWords has static storage.
            const WordRow &row = kWords[index];
            const quick_add::TimeOfDay now =
                timeOf(self->m_container.read(quick_add::titleParsingTimesProvider), row.word);
            // For the last row this reads: What "end of day" means.
            const QString help = QStringLiteral("What \"") + QString::fromLatin1(row.label).toLower()
                                 + QStringLiteral("\" means");
            auto picking = schedule::pickTime(self, schedule::TimeOfDay{now.hour, now.minute}, help);
            // The section may be destroyed while the picker is open. The guard is therefore tested
            // before self is used again, and an empty result leaves the stored time as it was.
            const std::optional<schedule::TimeOfDay> picked = co_await std::move(picking);
            if (!alive || !picked)
                co_return;
            // Just this word's time is written; the new subtitle arrives through the watch on the
            // times.
            self->m_container.notifier(quick_add::titleParsingTimesProvider)
                .set(row.word, quick_add::TimeOfDay{picked->hour, picked->minute});
        }(this, m_lifetime.guard(), index),
        QStringLiteral("[TitleParsingTimes] pick"));
}

} // namespace settings
