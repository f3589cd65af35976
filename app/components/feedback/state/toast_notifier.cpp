/*
 * Keeps at most one toast as the unit's state: raising overwrites it, dismissing empties it.
 */
#include "app/components/feedback/state/toast_notifier.h"

namespace feedback {

namespace ts = toolkit::state;

const ts::NotifierUnit<ToastNotifier> currentToastProvider(std::nullopt, ts::Life::Kept);

void ToastNotifier::show(const QString &message, ToastTone tone)
{
    present(ToastMessage(message, tone));
}

void ToastNotifier::present(ToastMessage toast)
{
    setState(std::move(toast));
}

void ToastNotifier::dismiss(std::uint64_t identity)
{
    const std::optional<ToastMessage> &shown = state();
    // If toast 8 has replaced toast 7, a late dismiss(7) leaves 8 showing.
    if (shown && shown->identity() == identity)
        setState(std::nullopt);
}

} // namespace feedback
