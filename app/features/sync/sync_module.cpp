/*
 * Creates the toasts object as a QObject child of the root, which deletes it.
 */
#include "app/features/sync/sync_module.h"

#include "app/features/sync/ui/replay_outcome_toasts.h"

namespace sync_ui {

void registerModule() {}

void addReplayOutcomeToasts(QWidget *root, toolkit::state::Container &container)
{
    new ReplayOutcomeToasts(root, container);
}

} // namespace sync_ui
