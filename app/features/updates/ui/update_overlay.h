#pragma once
// The top-most layer of the main window: nothing while idle, the forced-update screen over the
// whole window when an update must be made (signed in or not, its download included), and the
// banner at the bottom centre, above the bottom bar's room, for an update offered, downloading or
// ready while someone is signed in. It stays above the routes, the overlay stack and the toasts:
// whatever is raised later in the window, it goes back on top; under the forced-update screen no
// key or shortcut reaches the window.

#include "app/models/enums/update_phase.h"
#include "toolkit/state/state.h"

#include <QPointer>
#include <QWidget>

namespace updates {

class ForcedUpdateScreen;
class UpdateBanner;

class UpdateOverlay final : public QWidget {
public:
    enum class Shown { nothing, banner, forcedScreen };

    // Becomes a child of `window` and follows its size.
    UpdateOverlay(toolkit::state::Container &container, QWidget *window);
    ~UpdateOverlay() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] UpdateBanner *banner() const { return m_banner; }
    [[nodiscard]] ForcedUpdateScreen *forcedScreen() const { return m_forced; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    void place();
    void keepOnTop();
    [[nodiscard]] bool isInside(QObject *object) const;

    toolkit::state::Container &m_container;
    QPointer<QWidget> m_window;
    models::UpdatePhase m_phase = models::UpdatePhase::idle;
    bool m_signedIn = false;
    int m_bottomOffset = 0;
    Shown m_shown = Shown::nothing;
    UpdateBanner *m_banner = nullptr;
    ForcedUpdateScreen *m_forced = nullptr;
    bool m_filtering = false;
    bool m_raising = false;
    toolkit::state::Watch m_watch;
};

} // namespace updates
