#include "app/features/quick_add/quick_add_module.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/core/session/user_data_units.h"
#include "app/features/quick_add/state/composer_draft.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/capture_bar.h"

namespace quick_add {

void registerModule()
{
    session::registerUserDataUnit(40, composerDraftStore);
    session::registerUserDataUnit(41, hiddenQuickAddAttributesProvider);
    session::registerUserDataUnit(42, titleParsingEnabledProvider);
}

void publishCaptureBar(toolkit::state::Container &container)
{
    toolkit::state::Container *state = &container;
    container.notifier(add_buttons::composerOpenerProvider)
        .set([state](QWidget *context, add_buttons::ComposerPreset preset) {
            return quick_add_ui::CaptureBar::openUntilClosed(context, state, std::move(preset));
        });
}

} // namespace quick_add
