#pragma once
// What the "Sync now" control shows and does, as a unit: whether a sync cycle runs now, and
// asking for one.

#include "toolkit/async/stream.h"
#include "toolkit/state/units.h"

#include <memory>

namespace core::sync {

class SyncService;

// Not final: a widget test stands a subclass in for it through a container override.
class SyncActivityNotifier : public toolkit::state::Notifier<bool> {
public:
    // Asks the window's sync service for a cycle; `calendar` reloads the calendar too.
    virtual void requestSync(bool calendar);

protected:
    bool build() override;

private:
    void release();

    std::shared_ptr<SyncService> m_service;
    toolkit::async::StreamSubscription m_changes;
};

extern const toolkit::state::NotifierUnit<SyncActivityNotifier> syncActivityProvider;

} // namespace core::sync
