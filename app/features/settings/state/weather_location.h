#pragma once
// The place whose weather the application shows: kept as JSON text under "weather_location" in
// the list preferences (an empty text for none), and the search of places by name.

#include "app/core/api/http_client.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace settings {

struct WeatherLocation {
    QString displayName;
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const WeatherLocation &, const WeatherLocation &) = default;
};

inline constexpr char kWeatherLocationKey[] = "weather_location";
inline const QString kWeatherUnreachable = QStringLiteral("Can't reach weather service");

// {"display_name", "latitude", "longitude"}; none for anything else.
[[nodiscard]] std::optional<WeatherLocation> readWeatherLocation(const QString &json);
[[nodiscard]] QString weatherLocationJson(const WeatherLocation &location);

// The chosen place, or none.
extern const toolkit::state::ComputedUnit<std::optional<WeatherLocation>> weatherLocationProvider;

// Stores the place (none stores an empty text).
QCoro::Task<> saveWeatherLocation(toolkit::state::Container &container, std::optional<WeatherLocation> location);

// GET "/weather/locations" with "q": the places named so. Throws what the client throws.
QCoro::Task<QList<WeatherLocation>> searchWeatherLocations(std::shared_ptr<api::HttpClient> client, QString query);

} // namespace settings
