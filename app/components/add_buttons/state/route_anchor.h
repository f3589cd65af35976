#pragma once
// What a location points at, for quick add and quick find to preset from: the day of
// a day view, a project or an area. At most one field is set.

#include "app/components/add_buttons/state/composer_preset.h"
#include "toolkit/time/local_date.h"

#include <QString>

#include <optional>

namespace add_buttons {

struct RouteAnchor {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<toolkit::time::LocalDate> date;

    friend bool operator==(const RouteAnchor &, const RouteAnchor &) = default;
};

// "/tasks/today" gives today, "/tasks/tomorrow" and "/tasks/next7days" tomorrow,
// "/projects/<id>" and "/areas/<id>" (with anything below) their id; anything else nothing.
[[nodiscard]] RouteAnchor currentRouteAnchor(const QString &location,
                                             const toolkit::time::LocalDate &today);
[[nodiscard]] RouteAnchor currentRouteAnchor(const QString &location);

// The quick-add composer's preset for a location: the anchor's day, project and area.
[[nodiscard]] ComposerPreset composerPresetFor(const QString &location);

} // namespace add_buttons
