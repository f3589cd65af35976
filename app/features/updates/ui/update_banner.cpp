/*
 * Turns the update state into one card and sends its taps to the controller. formOf() reduces a
 * state to what the card says; present() compares that with the form on show, builds a new card
 * when they differ, and otherwise passes on the progress alone. The banner's height is the card's,
 * so whoever places the banner must do so again when the card changes.
 */
#include "app/features/updates/ui/update_banner.h"

#include "app/components/pickers/ui/update_prompt_card.h"
#include "app/features/updates/state/update_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/state/watch.h"

#include <QVBoxLayout>

namespace updates {

using models::UpdatePhase;

UpdateBanner::Form UpdateBanner::formOf(const UpdateState &state)
{
    Form form;
    const std::optional<QString> version =
        state.info ? std::optional<QString>(state.info->latestVersion) : std::nullopt;
    switch (state.phase) {
    case UpdatePhase::downloading:
        // Returns before the notes are copied, and the progress is no part of the form, so the
        // states of a running download compare equal and share one card.
        form.progressLabel = QStringLiteral("Downloading update");
        return form;
    case UpdatePhase::readyToInstall:
        form.title = version ? QStringLiteral("Update to ") + *version + QStringLiteral(" ready") : QStringLiteral("Update ready");
        form.message = QStringLiteral("Restart Varnoset to finish updating.");
        form.primaryLabel = QStringLiteral("Restart now");
        form.ready = true;
        break;
    // Takes every phase without a case above. The state's message wins over the store text, but
    // the button goes by the store alone: with both set, the card shows the message above the
    // store's label.
    default:
        form.title = version ? QStringLiteral("Update to ") + *version : QStringLiteral("Update available");
        if (state.message)
            form.message = *state.message;
        else if (state.storeDestination)
            form.message = QStringLiteral("A new version of Varnoset is available on ")
                           + storeDisplayName(*state.storeDestination) + u'.';
        else
            form.message = QStringLiteral("A new version of Varnoset is ready to install.");
        form.primaryLabel = state.storeDestination ? storeButtonLabel(*state.storeDestination) : QStringLiteral("Update now");
        break;
    }
    if (state.info)
        form.notes = state.info->notes;
    return form;
}

UpdateBanner::UpdateBanner(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("updateBanner"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_watch.on(updateControllerProvider, [this](const UpdateState &state) { present(state); });
}

void UpdateBanner::present(const UpdateState &state)
{
    const Form form = formOf(state);
    // An empty m_form differs from any form, so the first state always builds a card and m_card is
    // set when the progress is passed on below.
    if (m_form != form) {
        m_form = form;
        delete m_card;
        toolkit::state::Container *container = &m_container;
        pickers::UpdatePromptCard::Inputs inputs;
        inputs.title = form.title;
        inputs.message = form.message;
        inputs.releaseNotes = form.notes;
        inputs.primaryLabel = form.primaryLabel;
        inputs.progressLabel = form.progressLabel;
        // The flag is copied, so a card's button keeps the action of the form it was made for; a
        // change of the flag makes another card.
        inputs.onPrimary = [container, ready = form.ready] {
            UpdateController &controller = container->notifier(updateControllerProvider);
            toolkit::async::runDetached(ready ? controller.installReady() : controller.startUpdate(),
                                        QStringLiteral("[UpdateController] update"));
        };
        inputs.onLater = [container] { container->notifier(updateControllerProvider).dismiss(); };
        m_card = new pickers::UpdatePromptCard(std::move(inputs), this);
        layout()->addWidget(m_card);
        updateGeometry();
    }
    m_card->setProgress(state.progress);
}

int UpdateBanner::heightForWidth(int width) const
{
    // Before the first state there is no card, and the banner asks for no room.
    if (!m_card)
        return 0;
    // The downloading form holds nothing that wraps: its height is its hint's.
    const int wrapped = m_card->heightForWidth(width);
    // A negative answer means that the height does not depend on the width.
    return wrapped >= 0 ? wrapped : m_card->sizeHint().height();
}

QSize UpdateBanner::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

} // namespace updates
