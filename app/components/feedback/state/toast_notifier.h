#pragma once
// The toast being shown: one unit, no queue. Raising a toast replaces the shown one; clearing
// names the toast it clears, so a late dismissal of an old toast cannot clear a newer one.

#include "app/components/feedback/state/toast_message.h"

#include "toolkit/state/units.h"

#include <memory>
#include <optional>

namespace feedback {

class ToastNotifier final : public toolkit::state::Notifier<std::optional<ToastMessage>>,
                            public std::enable_shared_from_this<ToastNotifier> {
public:
    // No action, 4 seconds.
    void show(const QString &message, ToastTone tone = ToastTone::success);
    void present(ToastMessage toast);
    // Clears the toast only while it is still the one with this identity.
    void dismiss(std::uint64_t identity);

    [[nodiscard]] const std::optional<ToastMessage> &current() const { return state(); }

protected:
    std::optional<ToastMessage> build() override { return std::nullopt; }
};

extern const toolkit::state::NotifierUnit<ToastNotifier> currentToastProvider;

} // namespace feedback
