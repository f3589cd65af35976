#include "app/components/add_buttons/ui/show_composer.h"

#include "toolkit/log/log.h"
#include "toolkit/state/container.h"

namespace add_buttons {

const toolkit::state::NotifierUnit<ComposerOpenerNotifier>
    composerOpenerProvider(QStringLiteral("composerOpenerProvider"), toolkit::state::Life::Kept);

namespace {

// Clears the open flag however the composer ends, a throw included.
struct OpenFlag {
    std::shared_ptr<bool> open;
    ~OpenFlag() { *open = false; }
};

} // namespace

QCoro::Task<std::optional<models::Note>> showComposer(QWidget *context, toolkit::state::Container &state,
                                                      ComposerPreset preset)
{
    ComposerOpenerNotifier &seam = state.notifier(composerOpenerProvider);
    if (*seam.m_open)
        co_return std::nullopt;
    // A copy: the published opener may be replaced while this one runs.
    const std::shared_ptr<const ComposerOpener> opener = state.read(composerOpenerProvider);
    if (!opener || !*opener) {
        appLog(QStringLiteral("[Composer] no composer is published; nothing opens"));
        co_return std::nullopt;
    }
    *seam.m_open = true;
    const OpenFlag flag{seam.m_open};
    QCoro::Task<std::optional<models::Note>> composing = (*opener)(context, std::move(preset));
    co_return co_await std::move(composing);
}

} // namespace add_buttons
