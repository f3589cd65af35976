#pragma once
// The sidebar's footer: five buttons spread across its width: the account button, "Sync now",
// the scratch pad (its tooltip names the binding, following a change of preset), the settings
// (selected anywhere under "/settings") and "Go to…".

#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>

namespace controls {
class GlyphButton;
}

namespace sidebar {

class SidebarFooter final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onSettings;
        std::function<void()> onGoTo;
    };

    SidebarFooter(toolkit::state::Container &container, Actions actions, QWidget *parent = nullptr);

    void setLocation(const QString &location);
    [[nodiscard]] controls::GlyphButton *scratchPadButton() const { return m_scratchPad; }
    [[nodiscard]] controls::GlyphButton *settingsButton() const { return m_settings; }
    [[nodiscard]] controls::GlyphButton *goToButton() const { return m_goTo; }
    [[nodiscard]] QWidget *accountButton() const { return m_account; }
    [[nodiscard]] QWidget *syncButton() const { return m_sync; }

private:
    QWidget *m_account;
    QWidget *m_sync;
    controls::GlyphButton *m_scratchPad;
    controls::GlyphButton *m_settings;
    controls::GlyphButton *m_goTo;
    toolkit::state::Watch m_watch; // last
};

} // namespace sidebar
