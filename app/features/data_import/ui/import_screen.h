#pragma once
// "Import from TickTick" (/settings/import/ticktick): the import controller's state and nothing
// else, one view per phase under the inline error notice. Leaving is blocked while a run goes on;
// leaving a finished run resets the controller.

#include "app/components/settings/ui/settings_sub_page.h"
#include "app/features/data_import/state/import_controller.h"
#include "toolkit/state/watch.h"

class QPushButton;

namespace feedback {
class InlineErrorNotice;
}
namespace display {
class CollapsibleNoteGroup;
}

namespace data_import_ui {

class ImportProgressBar;

class ImportScreen final : public settings::SettingsSubPage {
public:
    explicit ImportScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~ImportScreen() override;

    // What the back control and any other way back do; true: the screen stays.
    bool goBack();

private:
    void show(const data_import::ImportState &state);
    void clearBody();
    void buildIdle();
    void buildParsing(const data_import::ImportState &state);
    void buildPreview(const data_import::ImportState &state);
    void buildRunning();
    void updateRunning(const data_import::ImportState &state);
    void buildSummary(const data_import::ImportState &state);
    void leave();

    toolkit::state::Container &m_container;
    feedback::InlineErrorNotice *m_error = nullptr;
    QWidget *m_body = nullptr;
    std::optional<models::ImportPhase> m_shownPhase;
    const data_import::ImportPlan *m_shownPlan = nullptr;
    // The running view's parts.
    QWidget *m_runHeadline = nullptr;
    ImportProgressBar *m_bar = nullptr;
    QWidget *m_runCount = nullptr;
    QWidget *m_pause = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace data_import_ui
