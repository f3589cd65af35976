#include "app/features/secondary_windows/secondary_windows_module.h"

#include "app/features/auth/auth_module.h"
#include "app/features/secondary_windows/state/secondary_windows.h"
#include "app/features/secondary_windows/ui/scratch_pad_panel.h"

namespace secondary_windows {

void registerModule()
{
    auth::addSignOutStep(QStringLiteral("secondary_windows.close_all"), closeWindowSetOnSignOut);
}

ScratchPadPanel *makeScratchPadPanel(toolkit::state::Container &container, QWidget *parent)
{
    return new ScratchPadPanel(container, parent);
}

QWidget *widgetOf(ScratchPadPanel *panel)
{
    return panel;
}

QRect scratchPadPlacement(QSize host)
{
    // The panel covers the whole area: its backdrop, and its card placed inside.
    return {QPoint(), host};
}

} // namespace secondary_windows
