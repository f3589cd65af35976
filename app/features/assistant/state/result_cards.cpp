/*
 * Turns the JSON of a tool result into values ready to show: entity cards, a memory card, a
 * weather reading and the short lines around lists. Members are read through the registry's
 * helpers, which accept any JSON value, and a value that does not read becomes a fallback text, a
 * dash or an omitted part. The registry entry's kind picks the card builder, with a plain
 * reference card as the second try for tasks and notes. No state is kept, so each function can be
 * called alone.
 */
#include "app/features/assistant/state/result_cards.h"

#include "app/components/dates/state/day_labels.h"
#include "app/models/note.h"
#include "app/models/task.h"

#include <algorithm>
#include <cmath>

namespace assistant {

namespace {

using models::ChatEntityKind;

constexpr QRgb kOlive = 0xFF7A8560;
constexpr char32_t kMemoryIcon = 0xE4EF;   // psychology
constexpr char32_t kCategoryIcon = 0xEF37; // category

// A memory's key counts only as a text of at least one character.
std::optional<QString> memoryText(const Json &payload, std::string_view key)
{
    // resultMember gives null when the payload is not an object, so the payload needs no check of
    // its own.
    const Json *value = resultMember(payload, key);
    if (!value || !value->is_string() || value->get_ref<const std::string &>().empty())
        return std::nullopt;
    return QString::fromStdString(value->get_ref<const std::string &>());
}

std::optional<double> numberAt(const Json &payload, std::string_view key)
{
    const Json *value = resultMember(payload, key);
    if (!value || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    // An infinity or NaN counts as missing, because the callers turn the number into an integer.
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Halves away from zero, as the weather reads them.
QString roundedDegrees(const std::optional<double> &value, const QString &suffix)
{
    if (!value)
        return QStringLiteral("—");
    // 21.5 with "°C" reads "22°C" and -2.5 reads "-3°C".
    return QString::number(qint64(std::round(*value))) + suffix;
}

// A weather code is truncated (2.9 reads as 2); missing reads as 0.
qint64 weatherCode(const std::optional<double> &value)
{
    // The clamp comes before the conversion so that a huge number still fits an integer. Its
    // limits, -1 and 1000, are codes no condition claims, so anything beyond them ends as
    // "Cloudy", while a missing code becomes 0 and reads as "Clear".
    return qint64(std::trunc(std::clamp(value.value_or(0), -1.0, 1000.0)));
}

// The plain card for an item of the given type; none when the item does not read as a reference.
std::optional<cards::EntityCard> referenceCard(const Json &item, const QString &entityType,
                                               const cards::CardContext &context)
{
    const std::optional<cards::ChatEntityRef> ref = cards::chatEntityRefOf(item, entityType);
    if (!ref)
        return std::nullopt;
    return cards::genericEntityCard(*ref, context);
}

QString viewText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

std::optional<cards::EntityCard> resultEntityCard(const Json &item, const ChatResultType &entry,
                                                  const cards::CardContext &context)
{
    // Confirmations, versions and figures have no kind and therefore no card.
    if (!entry.entityKind)
        return std::nullopt;
    switch (*entry.entityKind) {
    case ChatEntityKind::task:
        // One unreadable field makes the whole record throw. The item then falls back to a
        // reference card instead of vanishing from the list; other exceptions are not caught.
        try {
            return cards::taskEntityCard(models::fromJson<models::Task>(item), context);
        } catch (const models::RecordReadError &) {
            return referenceCard(item, QStringLiteral("task"), context);
        }
    case ChatEntityKind::note:
        try {
            return cards::noteEntityCard(models::fromJson<models::Note>(item), context);
        } catch (const models::RecordReadError &) {
            return referenceCard(item, QStringLiteral("note"), context);
        }
    case ChatEntityKind::person: return cards::personEntityCard(item, context);
    case ChatEntityKind::project: return cards::projectEntityCard(item, context);
    case ChatEntityKind::area: return cards::areaEntityCard(item, context);
    case ChatEntityKind::event: return cards::eventEntityCard(item, context);
    case ChatEntityKind::goal: return cards::goalEntityCard(item, context);
    case ChatEntityKind::memory: return knowledgeChangeCard(item, context.colors);
    // The type comes from the registry row, for example "section" or "tag", and is empty for rows
    // that mix kinds, such as search results.
    case ChatEntityKind::reference: return referenceCard(item, viewText(entry.referenceType), context);
    // Weather is shown through readWeather instead.
    case ChatEntityKind::weather: return std::nullopt;
    }
    // Reached only by a value outside the enumeration, since every kind returns above.
    return std::nullopt;
}

cards::EntityCard knowledgeChangeCard(const Json &payload, const theme::AppColors &colors)
{
    cards::EntityCard card;
    card.accentColor = QColor::fromRgb(kOlive);
    card.leading = cards::IconTile{card.accentColor, kMemoryIcon, colors.green};
    // The title is the one part with a fallback text; subtitle, chip and details are left off when
    // their key is missing, empty or not a string.
    card.title = {memoryText(payload, "subject").value_or(QStringLiteral("Untitled memory")), 1};
    if (const std::optional<QString> content = memoryText(payload, "content"))
        card.subtitle = cards::CardText{*content, 3};
    if (const std::optional<QString> category = memoryText(payload, "category"))
        card.chips.append(cards::MetaChip{kCategoryIcon, humanizeKey(*category), colors.textSubtle});
    // Present when a memory replaced an older text, so a memory without this key shows no details.
    if (const std::optional<QString> previous = memoryText(payload, "previous_content"))
        card.details = QList<cards::CardDetail>{cards::CaptionedText{QStringLiteral("IT USED TO SAY"), *previous}};
    return card;
}

QString moreItemsText(qint64 hidden, const QString &noun)
{
    // The caller passes a count above zero and a noun already in the right number; neither is
    // checked or changed here.
    return QStringLiteral("and ") + QString::number(hidden) + QStringLiteral(" more ") + noun;
}

// The ranges have gaps, and a code in one of them, such as 4 or 50, falls through to "Cloudy" like
// any unknown code.
WeatherCondition weatherConditionOf(qint64 code)
{
    if (code == 0)
        return {QStringLiteral("Clear"), WeatherIcon::clear};
    if (code >= 1 && code <= 3)
        return {QStringLiteral("Partly cloudy"), WeatherIcon::partlyCloudy};
    if (code == 45 || code == 48)
        return {QStringLiteral("Fog"), WeatherIcon::fog};
    if (code >= 51 && code <= 57)
        return {QStringLiteral("Drizzle"), WeatherIcon::rain};
    if ((code >= 61 && code <= 67) || (code >= 80 && code <= 82))
        return {QStringLiteral("Rain"), WeatherIcon::rain};
    if ((code >= 71 && code <= 77) || code == 85 || code == 86)
        return {QStringLiteral("Snow"), WeatherIcon::snow};
    if (code >= 95 && code <= 99)
        return {QStringLiteral("Thunderstorm"), WeatherIcon::thunderstorm};
    return {QStringLiteral("Cloudy"), WeatherIcon::cloudy};
}

WeatherReading readWeather(const Json &payload)
{
    WeatherReading reading;
    reading.location = textAt(payload, "location").value_or(QStringLiteral("Weather"));
    // Only the exact text "celsius" selects °C; another unit, or none, reads as °F. The number
    // itself is not converted.
    const bool celsius = textAt(payload, "unit") == QLatin1String("celsius");
    reading.temperature = roundedDegrees(numberAt(payload, "current_temp"), celsius ? QStringLiteral("°C")
                                                                                    : QStringLiteral("°F"));
    reading.condition = weatherConditionOf(weatherCode(numberAt(payload, "current_code")));
    // Pointers into the payload, which outlives this call. Entries that are not objects are
    // dropped before the first day is cut off, so the cut counts readable entries only.
    QList<const Json *> days;
    if (const Json *daily = resultMember(payload, "daily"); daily && daily->is_array())
        for (const Json &day : *daily)
            if (day.is_object())
                days.append(&day);
    // The first day is today, which the row above tells; one day alone stays.
    if (days.size() > 1)
        days = days.mid(1, 6);
    // At most six days get here: from ten entries the second to the seventh, from a single entry
    // that one.
    for (const Json *day : days) {
        // A day whose date does not read keeps its place with a blank weekday.
        WeatherDay shown;
        if (const std::optional<QString> date = textAt(*day, "date"))
            if (const std::optional<toolkit::time::Timestamp> parsed = toolkit::time::Timestamp::parse(*date))
                shown.weekday = dates::weekdayShortName(toolkit::time::LocalDate::of(*parsed).weekday());
        // Only the icon of the condition is used; the forecast has no room for a label in
        // WeatherDay.
        shown.icon = weatherConditionOf(weatherCode(numberAt(*day, "code"))).icon;
        shown.maxTemperature = roundedDegrees(numberAt(*day, "max_temp"), QStringLiteral("°"));
        reading.forecast.append(std::move(shown));
    }
    return reading;
}

QString versionSourceText(const QString &changeSource)
{
    if (changeSource == QLatin1String("ai"))
        return QStringLiteral("Changed by the assistant");
    if (changeSource == QLatin1String("user"))
        return QStringLiteral("Changed by you");
    // Any source other than the two above, an empty one included, counts as the app.
    return QStringLiteral("Changed by the app");
}

std::optional<QString> figuresMoreText(qsizetype records)
{
    // Eight records give "and 3 more"; exactly five give no line.
    if (records <= kShownResultItems)
        return std::nullopt;
    return QStringLiteral("and ") + QString::number(records - kShownResultItems) + QStringLiteral(" more");
}

std::optional<QString> versionsOlderText(qint64 totalCount, qsizetype kept)
{
    // A total of 12 with 5 kept gives "and 7 older". A total smaller than the number kept gives a
    // negative value and so no line.
    const qint64 older = totalCount - kept;
    if (older < 1)
        return std::nullopt;
    return QStringLiteral("and ") + QString::number(older) + QStringLiteral(" older");
}

} // namespace assistant
