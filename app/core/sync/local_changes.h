#pragma once
// What a local write means for other features' lists at once, before the server's change feed
// says so: an area or projects removed here leave the tasks and notes that were filed in them,
// as the server does. The feature that writes announces the change; each feature whose list
// follows it adds a hook from its module at start-up.

#include "toolkit/state/state.h"

#include <QSet>
#include <QString>

#include <functional>

namespace core::sync {

struct LocalChange {
    enum class Kind {
        areaRemoved,     // ids: the area
        projectsRemoved, // ids: the projects, with their sub-projects
    };
    Kind kind;
    QSet<QString> ids;
};

// Hooks run one after another in the order they were added; adding under a label already there
// replaces that hook. A hook leaves alone a list that has not loaded.
using LocalChangeHook = std::function<void(toolkit::state::Container &, const LocalChange &)>;
void addLocalChangeHook(LocalChange::Kind kind, LocalChangeHook hook, const QString &label);

// Runs the hooks of the change's kind.
void announceLocalChange(toolkit::state::Container &container, const LocalChange &change);

} // namespace core::sync
