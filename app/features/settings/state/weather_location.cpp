/*
 * Turns the weather place into text for the list preferences and back, and fetches the places that
 * match a typed name. Saving writes the text under one key; weatherLocationProvider watches the
 * same preference map, so a stored place comes back through it as a value. The stored text and the
 * rows of a search reply pass through the same reader, locationOf, so both need the same three
 * fields.
 */
#include "app/features/settings/state/weather_location.h"

#include "app/core/api/api_error.h"
#include "app/features/task_views/task_views_module.h"

namespace settings {

using toolkit::json::Json;

namespace {

std::optional<WeatherLocation> locationOf(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const Json *name = toolkit::json::member(value, "display_name");
    const Json *lat = toolkit::json::member(value, "latitude");
    const Json *lon = toolkit::json::member(value, "longitude");
    // A whole number is accepted too: latitude 60 is read as 60.0. One field absent or of another
    // type rejects the place, so a half-filled one is not returned.
    if (!name || !name->is_string() || !lat || !lat->is_number() || !lon || !lon->is_number())
        return std::nullopt;
    return WeatherLocation{QString::fromStdString(name->get<std::string>()), lat->get<double>(), lon->get<double>()};
}

} // namespace

std::optional<WeatherLocation> readWeatherLocation(const QString &json)
{
    // Empty text is how "no place" is stored, so it is answered before the parser sees it.
    if (json.isEmpty())
        return std::nullopt;
    const std::optional<Json> parsed = toolkit::json::tryParse(json.toUtf8());
    return parsed ? locationOf(*parsed) : std::nullopt;
}

QString weatherLocationJson(const WeatherLocation &location)
{
    // The keys must stay those locationOf reads, or a saved place would read back as none.
    return QString::fromStdString(toolkit::json::dump(Json{{"display_name", location.displayName.toStdString()},
                                                           {"latitude", location.latitude},
                                                           {"longitude", location.longitude}}));
}

const toolkit::state::ComputedUnit<std::optional<WeatherLocation>> weatherLocationProvider{
    QStringLiteral("weatherLocationProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) -> std::optional<WeatherLocation> {
        const task_views::ListPreferenceMap values = ref.watch(task_views::listPreferencesProvider);
        const auto it = values.find(QString::fromLatin1(kWeatherLocationKey));
        if (it == values.end())
            return std::nullopt;
        // A value under this key that is not text counts as no place.
        const QString *text = std::get_if<QString>(&it->second);
        return text ? readWeatherLocation(*text) : std::nullopt;
    }};

QCoro::Task<> saveWeatherLocation(toolkit::state::Container &container, std::optional<WeatherLocation> location)
{
    QCoro::Task<> storing = container.notifier(task_views::listPreferencesProvider)
                                .set(QString::fromLatin1(kWeatherLocationKey),
                                     location ? weatherLocationJson(*location) : QString());
    co_await std::move(storing);
}

QCoro::Task<QList<WeatherLocation>> searchWeatherLocations(std::shared_ptr<api::HttpClient> client, QString query)
{
    api::RequestOptions options;
    options.queryParameters.append({QStringLiteral("q"), query});
    auto call = api::guardApi(client->get(QStringLiteral("/weather/locations"), options));
    const api::ApiResponse reply = co_await std::move(call);
    QList<WeatherLocation> places;
    // This refers into reply, which therefore has to stay a named local until the loop ends.
    const Json &body = reply.body();
    // The rows are the body itself or its "results" member; another shape gives an empty list, not
    // an error. Of two rows where the second lacks "longitude", the first is returned and the
    // second skipped.
    const Json *list = body.is_array() ? &body : (body.is_object() ? toolkit::json::member(body, "results") : nullptr);
    if (list && list->is_array())
        for (const Json &row : *list)
            if (const std::optional<WeatherLocation> place = locationOf(row))
                places << *place;
    co_return places;
}

} // namespace settings
