/*
 * Turns stored per-user texts into title-parsing settings and a set of hidden quick-add
 * attributes, and writes changes back. A notifier's build reads its text and falls back to a
 * default when there is none; its setter changes the state first and then writes under the same
 * name and key that build reads. Two computed providers combine the results: one gathers parsing
 * options, the other filters the attributes of a composer row. Both watch their sources, so a
 * change made through a setter reaches them without a further call.
 */
#include "app/features/quick_add/state/quick_add_settings.h"

#include "app/features/goals/goals_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/models/record.h"
#include "toolkit/log/log.h"

#include <QLocale>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace quick_add {

namespace ts = toolkit::state;
using ts::Ref;

namespace {

const QString kAttributesPrefix = QStringLiteral("quick_add_attributes_");
const QString kAttributesTag = QStringLiteral("QuickAddAttributes");
const QString kEnabledName = QStringLiteral("TitleParsingEnabled");
const QString kTimesName = QStringLiteral("TitleParsingTimes");
const QString kDayFirstName = QStringLiteral("DayFirstDates");
const QString kWeekEndName = QStringLiteral("WeekEndsOn");

QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Ties a title word to its JSON key and to the preset member it sets. Reading, writing and
// withSlot all walk the one table below, so a preset left out of it would be neither loaded,
// stored nor changed.
struct Slot {
    models::TitleParsingWord word;
    const char *key;
    TimeOfDay TimeOfDayPresets::*field;
};
constexpr Slot kSlots[] = {
    {models::TitleParsingWord::morning, "morning", &TimeOfDayPresets::morning},
    {models::TitleParsingWord::afternoon, "afternoon", &TimeOfDayPresets::afternoon},
    {models::TitleParsingWord::evening, "evening", &TimeOfDayPresets::evening},
    {models::TitleParsingWord::night, "night", &TimeOfDayPresets::night},
    {models::TitleParsingWord::endOfDay, "end_of_day", &TimeOfDayPresets::endOfDay},
};

} // namespace

// Starts from the defaults and overwrites only the slots that hold a usable number. Fractions are
// cut toward zero before the range check, so 1439.9 is kept as 23:59 while 1440 is dropped.
TimeOfDayPresets TimeOfDayPresets::fromJson(const toolkit::json::Json &map)
{
    TimeOfDayPresets presets;
    for (const Slot &slot : kSlots) {
        const toolkit::json::Json *value = toolkit::json::member(map, slot.key);
        if (!value)
            continue;
        if (!value->is_number())
            throw std::runtime_error(std::string("\"") + slot.key + "\" is not a number");
        const double minutes = std::trunc(value->get<double>());
        // Checked while still a double: converting a value too large for int would be undefined
        // behaviour.
        if (minutes < 0 || minutes > 1439)
            continue;
        const int whole = int(minutes);
        // For example, 870 minutes become hour 14 and minute 30.
        presets.*slot.field = TimeOfDay{whole / 60, whole % 60};
    }
    return presets;
}

// Writes every slot, defaults included, as the minutes fromJson expects: 17:30 becomes 1050.
toolkit::json::Json TimeOfDayPresets::toJson() const
{
    toolkit::json::Json map = toolkit::json::Json::object();
    for (const Slot &slot : kSlots)
        map[slot.key] = (this->*slot.field).hour * 60 + (this->*slot.field).minute;
    return map;
}

// Changes a copy, so the caller's presets stay as they were; a word without a slot gives back an
// equal copy.
TimeOfDayPresets TimeOfDayPresets::withSlot(models::TitleParsingWord word, TimeOfDay time) const
{
    TimeOfDayPresets copy = *this;
    for (const Slot &slot : kSlots)
        if (slot.word == word)
            copy.*slot.field = time;
    return copy;
}

QString platformLocale()
{
    const QLocale locale = QLocale::system();
    // With no real language the text is empty, which dayFirstForLocale reads as no country.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QString();
    const QString country =
        locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(locale.territory());
    // The underscore stays even without a country. "ca_" then splits into "ca" and an empty
    // country, whereas a bare "ca" would be taken for the country "CA" and turn the date order
    // round.
    return QLocale::languageToCode(locale.language()) + QLatin1Char('_') + country;
}

// The country is whatever follows the last "_" or "-", in upper case, so "en-us" and "en_US" both
// give month first.
bool dayFirstForLocale(const QString &locale)
{
    static const QRegularExpression separators(QStringLiteral("[_-]"));
    const QString country = locale.split(separators).last().toUpper();
    return country != QLatin1String("US") && country != QLatin1String("CA") && country != QLatin1String("PH");
}

// Parsing counts as on until a flag is stored.
bool TitleParsingSwitch::build()
{
    return task_views::title_parsing::readFlag(ref(), kEnabledName, QStringLiteral("enabled")).value_or(true);
}

void TitleParsingSwitch::set(bool enabled)
{
    setState(enabled);
    task_views::title_parsing::writeValue(ref(), kEnabledName, QStringLiteral("enabled"), flagText(enabled));
}

// A stored choice wins, whether true or false; the system locale is asked only when there is none.
bool DayFirstDates::build()
{
    if (const std::optional<bool> stored =
            task_views::title_parsing::readFlag(ref(), kDayFirstName, QStringLiteral("day_first")))
        return *stored;
    return dayFirstForLocale(platformLocale());
}

void DayFirstDates::set(bool dayFirst)
{
    setState(dayFirst);
    task_views::title_parsing::writeValue(ref(), kDayFirstName, QStringLiteral("day_first"), flagText(dayFirst));
}

// Broken JSON and a slot that is no number both throw and end in the catch, which gives up the
// whole text for the defaults. A number out of range costs only its own slot, and valid JSON that
// is no object gives the defaults without a log entry.
TimeOfDayPresets TitleParsingTimes::build()
{
    const std::optional<QString> text = task_views::title_parsing::readText(ref(), kTimesName, QStringLiteral("times"));
    if (!text)
        return {};
    try {
        const toolkit::json::Json map = toolkit::json::Json::parse(text->toStdString());
        return map.is_object() ? TimeOfDayPresets::fromJson(map) : TimeOfDayPresets{};
    } catch (const std::exception &error) {
        appLog(kTimesName + QStringLiteral(": cache read failed: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

void TitleParsingTimes::set(models::TitleParsingWord word, TimeOfDay time)
{
    // All presets share one stored text, so the new one is built from the current state to carry
    // the other slots along.
    const TimeOfDayPresets next = state().withSlot(word, time);
    setState(next);
    task_views::title_parsing::writeValue(ref(), kTimesName, QStringLiteral("times"),
                                          QString::fromStdString(next.toJson().dump()));
}

// A missing text or one that is no number turns into 0 here, and like any other day outside 5 to 7
// it ends up as 7.
int WeekEndsOn::build()
{
    const int day = task_views::title_parsing::readText(ref(), kWeekEndName, QStringLiteral("week_ends_on"))
                        .value_or(QString())
                        .toInt();
    return day == 7 || day == 6 || day == 5 ? day : 7;
}

void WeekEndsOn::set(int weekday)
{
    // Accepts the same days as build, so a stored day reads back unchanged.
    if (weekday != 7 && weekday != 6 && weekday != 5)
        return;
    setState(weekday);
    task_views::title_parsing::writeValue(ref(), kWeekEndName, QStringLiteral("week_ends_on"), QString::number(weekday));
}

const ts::NotifierUnit<TitleParsingSwitch> titleParsingEnabledProvider(
    QStringLiteral("titleParsingEnabledProvider"), ts::Life::Kept);
const ts::NotifierUnit<DayFirstDates> dayFirstDatesProvider(QStringLiteral("dayFirstDatesProvider"),
                                                            ts::Life::Kept);
const ts::NotifierUnit<TitleParsingTimes> titleParsingTimesProvider(
    QStringLiteral("titleParsingTimesProvider"), ts::Life::Kept);
const ts::NotifierUnit<WeekEndsOn> weekEndsOnProvider(QStringLiteral("weekEndsOnProvider"),
                                                      ts::Life::Kept);

// Kept once built, so the next title read takes a change without rebuilding the options.
const ts::ComputedUnit<NaturalLanguageOptions> naturalLanguageOptionsProvider(
    QStringLiteral("naturalLanguageOptionsProvider"), ts::Life::Kept, [](Ref ref) {
        // The switch for parsing is not read here, so these options do not tell whether parsing is
        // on.
        NaturalLanguageOptions options;
        options.dayFirst = ref.watch(dayFirstDatesProvider);
        const TimeOfDayPresets times = ref.watch(titleParsingTimesProvider);
        options.morning = times.morning;
        options.afternoon = times.afternoon;
        options.evening = times.evening;
        options.night = times.night;
        options.endOfDay = times.endOfDay;
        options.weekEndsOn = ref.watch(weekEndsOnProvider);
        return options;
    });

// A missing text or JSON that is no list hides nothing. Items that are no strings and unknown
// names are passed over one by one, so they do not cost the rest of the list.
QSet<QuickAddAttribute> hiddenAttributesFromText(const std::optional<QString> &text)
{
    QSet<QuickAddAttribute> hidden;
    if (!text)
        return hidden;
    try {
        const nlohmann::json list = nlohmann::json::parse(text->toStdString());
        if (!list.is_array())
            return hidden;
        for (const nlohmann::json &item : list) {
            if (!item.is_string())
                continue;
            if (const auto attribute =
                    models::enumFromName<QuickAddAttribute>(item.get<std::string>()))
                hidden.insert(*attribute);
        }
    } catch (const std::exception &error) {
        appLog(kAttributesTag + QStringLiteral(": cache read failed: ") + QString::fromUtf8(error.what()));
        // Drops what was inserted before the failure, so an unreadable text hides nothing rather
        // than a part.
        hidden.clear();
    }
    return hidden;
}

QSet<QuickAddAttribute> HiddenQuickAddAttributes::build()
{
    return hiddenAttributesFromText(
        task_views::readUserScopedString(ref(), QStringLiteral("hidden"), kAttributesTag, kAttributesPrefix));
}

void HiddenQuickAddAttributes::save(QSet<QuickAddAttribute> hidden)
{
    nlohmann::json names = nlohmann::json::array();
    // Walks the enum table instead of the set, whose order is not fixed, so equal sets give the
    // same text.
    for (const auto &entry : models::EnumTraits<QuickAddAttribute>::entries)
        if (const QuickAddAttribute attribute = entry.value; hidden.contains(attribute))
            names.push_back(std::string(models::enumName(attribute)));
    // The names must be complete by now, since the set is moved into the state.
    setState(std::move(hidden));
    task_views::writeUserScopedString(ref(), QStringLiteral("hidden"), kAttributesTag, kAttributesPrefix,
                                      QString::fromStdString(names.dump()));
}

void HiddenQuickAddAttributes::toggle(QuickAddAttribute attribute)
{
    QSet<QuickAddAttribute> next = state();
    // remove returns false when the attribute was not in the set, which means it was shown and has
    // to be hidden now.
    if (!next.remove(attribute))
        next.insert(attribute);
    save(std::move(next));
}

const ts::NotifierUnit<HiddenQuickAddAttributes> hiddenQuickAddAttributesProvider(
    QStringLiteral("hiddenQuickAddAttributesProvider"), ts::Life::Kept);


QString AttributeRow::toString() const
{
    return QStringLiteral("AttributeRow(") + models::enumNameText(row) + QStringLiteral(", isTask: ")
           + (isTask ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

// Follows the order of the enum table. The location belongs to the action row and everything else
// to the attribute row, so a note's attribute row can hold only the tags, and an action row only
// the location.
QList<QuickAddAttribute> composerAttributes(const AttributeRow &row,
                                            const QSet<QuickAddAttribute> &hidden, bool goalsOffered)
{
    using A = QuickAddAttribute;
    QList<QuickAddAttribute> shown;
    for (const auto &entry : models::EnumTraits<A>::entries) {
        const A attribute = entry.value;
        const QuickAddRow own = attribute == A::location ? QuickAddRow::action : QuickAddRow::attribute;
        const bool forNotes = attribute == A::tags || attribute == A::location;
        if (own != row.row || (!row.isTask && !forNotes))
            continue;
        if (attribute == A::goal && !goalsOffered)
            continue;
        if (!hidden.contains(attribute))
            shown.append(attribute);
    }
    return shown;
}

const ts::ComputedFamily<QList<QuickAddAttribute>, AttributeRow> composerAttributesProvider(
    QStringLiteral("composerAttributesProvider"), [](Ref ref, const AttributeRow &row) {
        // Watching the goals lets the goal chip appear with the first active goal and go with the
        // last.
        return composerAttributes(row, ref.watch(hiddenQuickAddAttributesProvider),
                                  !ref.watch(goals::activeGoalsProvider).isEmpty());
    });

} // namespace quick_add
