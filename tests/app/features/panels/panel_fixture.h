#pragma once
// A window's state for the panel tests: its own preference store in a temporary folder, the
// assistant switched on unless a test says otherwise, and a window width.

#include "app/components/structure/state/sidebar_state.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/panels/state/panel_units.h"
#include "tests/support/event_loop.h"
#include "toolkit/prefs/preference_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace panels_testing {

struct PanelState {
    explicit PanelState(double width = 1600, bool assistantOn = true)
    {
        container.notifier(core::sync::sharedPreferencesProvider).set(store);
        if (assistantOn)
            store->setBool(QStringLiteral("ai_enabled"), true);
        container.notifier(panels::windowWidthProvider).set(width);
    }

    // Reads after every pending rebuild, as the widgets see it.
    [[nodiscard]] panels::PanelLayout layout()
    {
        container.flush();
        return container.read(panels::panelLayoutCoordinatorProvider);
    }
    [[nodiscard]] panels::PanelLayoutCoordinator &coordinator()
    {
        (void)layout();
        return container.notifier(panels::panelLayoutCoordinatorProvider);
    }
    void setWidth(double width) { container.notifier(panels::windowWidthProvider).set(width); }
    void openAssistant() { container.notifier(panels::aiPanelProvider).open(); }
    [[nodiscard]] bool evicted() { return container.read(panels::dockEvictionMemoryProvider); }
    [[nodiscard]] std::optional<bool> stored(const char *key) const { return store->getBool(QString::fromLatin1(key)); }
    // Lets the queued reopening run.
    void settle()
    {
        (void)layout();
        testing_support::processEvents();
        testing_support::processEvents();
        container.flush();
    }

    QTemporaryDir dir;
    std::shared_ptr<toolkit::prefs::PreferenceStore> store =
        std::make_shared<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json")));
    toolkit::state::Container container;
};

} // namespace panels_testing
