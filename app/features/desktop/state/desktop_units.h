#pragma once
// The desktop's state units: the request counters through which the tray and the hotkeys ask
// the window for quick add and the scratch pad, the scratch pad's flag, the tray switch and the
// update controller.

#include "toolkit/state/state.h"

namespace desktop {

// A request is one raise by one.
class RequestCounter final : public toolkit::state::Notifier<int> {
public:
    // The value before the raise.
    int bump()
    {
        const int previous = state();
        setState(previous + 1);
        return previous;
    }

protected:
    int build() override { return 0; }
};

class Flag final : public toolkit::state::Notifier<bool> {
public:
    void set(bool value) { setState(value); }

protected:
    bool build() override { return false; }
};

// The preference "system_tray_enabled", true when unset; the start-up gives the stored value.
class TrayEnabledNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool enabled) { setState(enabled); }

protected:
    bool build() override { return true; }
};

enum class UpdateStatus { idle, checking, available, downloading, ready, forced };

// Linux packages update through the system's package manager: there is no update to offer, so
// the state stays idle and a check does nothing.
class UpdateController final : public toolkit::state::Notifier<UpdateStatus> {
public:
    void checkForUpdates() {}

protected:
    UpdateStatus build() override { return UpdateStatus::idle; }
};

extern const toolkit::state::NotifierUnit<RequestCounter> quickAddTaskTriggerProvider;
extern const toolkit::state::NotifierUnit<RequestCounter> scratchPadFocusRequestProvider;
extern const toolkit::state::NotifierUnit<Flag> scratchPadVisibilityProvider;
extern const toolkit::state::NotifierUnit<TrayEnabledNotifier> systemTrayEnabledProvider;
extern const toolkit::state::NotifierUnit<UpdateController> updateControllerProvider;

// Raises a counter unit by one; the value before.
inline int bumpTrigger(toolkit::state::Container &container,
                       const toolkit::state::NotifierUnit<RequestCounter> &unit)
{
    return container.notifier(unit).bump();
}
inline bool setFlag(toolkit::state::Container &container,
                    const toolkit::state::NotifierUnit<Flag> &unit)
{
    container.notifier(unit).set(true);
    return true;
}

} // namespace desktop
