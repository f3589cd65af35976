/*
 * Lets a view's test set the update state by hand, without a server or a download.
 * standInUpdates() overrides the controller's provider and returns a pointer, through which show()
 * moves the view from one state to the next. phaseState() and offered() make the states to pass
 * in.
 */
#pragma once
// A controller that shows the states a view's test gives it (its operations are the real ones).

#include "app/features/updates/state/update_units.h"

#include <memory>

namespace updates_test {

class ShownUpdates final : public updates::UpdateController {
public:
    explicit ShownUpdates(updates::UpdateState first) : m_first(std::move(first)) {}
    void show(updates::UpdateState state) { setState(std::move(state)); }

protected:
    // The state at the first read; show() sets later ones and leaves m_first as it is.
    updates::UpdateState build() override { return m_first; }

private:
    updates::UpdateState m_first;
};

// Puts a stand-in in the container before the controller is first read; its pointer.
inline ShownUpdates *standInUpdates(toolkit::state::Container &container, updates::UpdateState first = {})
{
    auto controller = std::make_shared<ShownUpdates>(std::move(first));
    ShownUpdates *shown = controller.get();
    // The lambda shares ownership, so the returned pointer stays valid as long as the container
    // keeps this override.
    container.overrideBuild(updates::updateControllerProvider, [controller] { return controller; });
    return shown;
}

inline models::AppVersionInfo offered(const char *latest, std::optional<QString> notes = QStringLiteral("- Faster sync\n- Fewer clicks"))
{
    models::AppVersionInfo info;
    info.latestVersion = QString::fromLatin1(latest);
    info.minSupportedVersion = QStringLiteral("1.0.0");
    info.downloadUrl = QStringLiteral("https://127.0.0.1/b.tar.gz");
    info.sha256 = QStringLiteral("ab");
    info.signature = QStringLiteral("c2ln");
    info.notes = std::move(notes);
    return info;
}

// Fills in what goes with a phase: progress for a download, a path for a ready bundle. "required"
// is set for the forced phase alone, so a test of a download that serves a forced update has to
// set it itself.
inline updates::UpdateState phaseState(models::UpdatePhase phase, std::optional<models::AppVersionInfo> info = offered("1.5.0"))
{
    updates::UpdateState state;
    state.phase = phase;
    state.info = std::move(info);
    if (phase == models::UpdatePhase::downloading)
        state.progress = 0.0;
    if (phase == models::UpdatePhase::readyToInstall)
        state.installerPath = QStringLiteral("/tmp/x/update.tar.gz");
    state.required = phase == models::UpdatePhase::forced;
    return state;
}

} // namespace updates_test
