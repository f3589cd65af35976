/*
 * Keeps one process-wide list of labelled hooks and, for an announced change, runs those
 * registered for its kind. Nothing locks the list, so adding and announcing belong on one thread.
 */
#include "app/core/sync/local_changes.h"

#include <vector>

namespace core::sync {

namespace {

struct LocalChangeHookEntry {
    LocalChange::Kind kind;
    LocalChangeHook hook;
    QString label;
};

std::vector<LocalChangeHookEntry> &localChangeHooks()
{
    static std::vector<LocalChangeHookEntry> hooks;
    return hooks;
}

} // namespace

void addLocalChangeHook(LocalChange::Kind kind, LocalChangeHook hook, const QString &label)
{
    for (LocalChangeHookEntry &entry : localChangeHooks())
        if (entry.label == label) {
            // Assigned in place, so the replacement keeps the old hook's turn in the order. The
            // kind is replaced too: one label holds one hook, not one per kind.
            entry = LocalChangeHookEntry{kind, std::move(hook), label};
            return;
        }
    localChangeHooks().push_back(LocalChangeHookEntry{kind, std::move(hook), label});
}

void announceLocalChange(toolkit::state::Container &container, const LocalChange &change)
{
    // A copy: a hook may add hooks.
    const std::vector<LocalChangeHookEntry> hooks = localChangeHooks();
    for (const LocalChangeHookEntry &entry : hooks)
        if (entry.kind == change.kind)
            entry.hook(container, change);
}

} // namespace core::sync
