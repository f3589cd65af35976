#pragma once
// What the result views show, as values: the entity card of one item of a result, the memory
// card, the weather as it reads, and the texts of the shortened lists and version rows. No input
// makes any of them fail; what does not read is left out.

#include "app/components/cards/state/card_builders.h"
#include "app/features/assistant/state/result_registry.h"

#include <QList>
#include <QString>

#include <optional>

namespace assistant {

// The card of one item by the entry's kind: tasks and notes read as records (a reference row when
// they do not); none for weather, or a reference without a title.
[[nodiscard]] std::optional<cards::EntityCard> resultEntityCard(const Json &item, const ChatResultType &entry,
                                                                const cards::CardContext &context);

// One remembered fact: its subject, content and category, and what it used to say.
[[nodiscard]] cards::EntityCard knowledgeChangeCard(const Json &payload, const theme::AppColors &colors);

// "and 2 more tasks": the line under a list cut at its first five.
[[nodiscard]] QString moreItemsText(qint64 hidden, const QString &noun);
inline constexpr int kShownResultItems = 5;

enum class WeatherIcon { clear, partlyCloudy, fog, rain, snow, thunderstorm, cloudy };
struct WeatherCondition {
    QString label;
    WeatherIcon icon = WeatherIcon::cloudy;
    friend bool operator==(const WeatherCondition &, const WeatherCondition &) = default;
};
// The WMO weather interpretation codes.
[[nodiscard]] WeatherCondition weatherConditionOf(qint64 code);

struct WeatherDay {
    QString weekday; // empty when the date does not read
    WeatherIcon icon = WeatherIcon::clear;
    QString maxTemperature; // "18°", or "—"
    friend bool operator==(const WeatherDay &, const WeatherDay &) = default;
};
struct WeatherReading {
    QString location;
    WeatherCondition condition;
    QString temperature; // "21°C", or "—"
    QList<WeatherDay> forecast;
    friend bool operator==(const WeatherReading &, const WeatherReading &) = default;
};
[[nodiscard]] WeatherReading readWeather(const Json &payload);

// "Changed by the assistant, 5m ago".
[[nodiscard]] QString versionSourceText(const QString &changeSource);
// The figures list's and the version list's line for what they leave out; none for nothing.
[[nodiscard]] std::optional<QString> figuresMoreText(qsizetype records);
[[nodiscard]] std::optional<QString> versionsOlderText(qint64 totalCount, qsizetype kept);

} // namespace assistant
