/*
 * Turns a request to open an item into one call on the navigator's callbacks. Kind and id are
 * checked first, then the window's width selects between a panel opener and a pushed route.
 * Callbacks may be empty, so each is tested before use, and the result tells whether one that
 * opens something was called.
 */
#include "app/components/entities/state/entity_navigator.h"

#include "app/components/entities/state/entity_route.h"
#include "toolkit/log/log.h"

namespace entities {

const toolkit::state::NotifierUnit<EntityNavigatorNotifier>
    entityNavigatorProvider(QStringLiteral("entityNavigatorProvider"), toolkit::state::Life::Kept);

QString cardTargetKind(CardTarget target)
{
    switch (target) {
    case CardTarget::task: return QStringLiteral("task");
    case CardTarget::note: return QStringLiteral("note");
    case CardTarget::person: return QStringLiteral("person");
    case CardTarget::project: return QStringLiteral("project");
    case CardTarget::area: return QStringLiteral("area");
    case CardTarget::calendar: return QStringLiteral("calendar");
    case CardTarget::goal: return QStringLiteral("goal");
    }
    return {};
}

bool openEntityRoute(const EntityNavigator &navigator, bool compact, const QString &kind,
                     const QString &id)
{
    const std::optional<QString> route = entityRoutePath(kind, id);
    if (!route)
        return false;
    // Stricter than the check in entityRoutePath, which would accept a plain word such as
    // "settings". It comes before any callback, so a refused id leaves the assistant panel as it
    // was.
    if (!isEntityId(id)) {
        appLog(QStringLiteral("[EntityRoute] refused an id that is not a UUID for ") + kind);
        return false;
    }
    // The compact branch does not return: tasks and notes also go on to the push below, even when
    // panel openers are set.
    if (compact) {
        if (navigator.closeAssistant)
            navigator.closeAssistant();
    } else if (kind == QLatin1String("task") && navigator.openTask) {
        navigator.openTask(id);
        return true;
    } else if (kind == QLatin1String("note") && navigator.openNote) {
        navigator.openNote(id);
        return true;
    }
    if (!navigator.push)
        return false;
    navigator.push(*route);
    return true;
}

bool openCardTarget(const EntityNavigator &navigator, bool compact, CardTarget target,
                    const QString &id)
{
    // Calendar has no row among the entity routes, so it is handled apart, and its id is ignored.
    if (target != CardTarget::calendar)
        return openEntityRoute(navigator, compact, cardTargetKind(target), id);
    if (compact && navigator.closeAssistant)
        navigator.closeAssistant();
    if (!navigator.go)
        return false;
    navigator.go(QStringLiteral("/calendar"));
    return true;
}

} // namespace entities
