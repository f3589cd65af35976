#pragma once
// How an item is opened from a card or a result: through the router, with the assistant panel
// and the detail side panel behind a seam, since both belong to the shell's panel layout. The
// shell publishes its navigator in `entityNavigatorProvider`; without one nothing opens.

#include "toolkit/state/state.h"

#include <QString>

#include <functional>
#include <memory>

namespace entities {

struct EntityNavigator {
    // Puts the location on top of the current page.
    std::function<void(const QString &location)> push;
    // Replaces the current location.
    std::function<void(const QString &location)> go;
    // The location shown now; none without a router.
    std::function<QString()> location;
    // Closes the assistant side panel and stores it as closed.
    std::function<void()> closeAssistant;
    // Open the item in the detail side panel when the layout has one, else by its route; when
    // not given, the route is pushed.
    std::function<void(const QString &taskId)> openTask;
    std::function<void(const QString &noteId)> openNote;
};

// The open actions of the cards; calendar goes to the calendar screen.
enum class CardTarget { task, note, person, project, area, calendar, goal };

[[nodiscard]] QString cardTargetKind(CardTarget target);

// Opens the item's route: on a compact window the assistant panel closes first and the route
// is pushed; on a wide one a task and a note go through their panel openers. Nothing opens for a
// kind without a route or an id that is not of the UUID form. True when something was opened.
bool openEntityRoute(const EntityNavigator &navigator, bool compact, const QString &kind,
                     const QString &id);

// The open action of every card but the generic one.
bool openCardTarget(const EntityNavigator &navigator, bool compact, CardTarget target,
                    const QString &id);

class EntityNavigatorNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<const EntityNavigator>> {
public:
    void set(EntityNavigator navigator)
    {
        setState(std::make_shared<const EntityNavigator>(std::move(navigator)));
    }

protected:
    std::shared_ptr<const EntityNavigator> build() override
    {
        return std::make_shared<const EntityNavigator>();
    }
};

extern const toolkit::state::NotifierUnit<EntityNavigatorNotifier> entityNavigatorProvider;

} // namespace entities
