#pragma once
// The main window. It hosts the engine the application draws into, registers the plug-ins,
// owns the badge channel, follows the desktop's dark mode, and stays hidden until the
// application has produced its first frame, so no empty window is ever shown.

#include "runner/taskbar_badge.h"
#include "toolkit/async/stream.h"
#include "toolkit/desktop/color_scheme.h"
#include "toolkit/engine/engine.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

namespace runner {

class HostWindow final : public QWidget {
    Q_OBJECT
public:
    HostWindow();
    ~HostWindow() override;

    // Origin and size in logical pixels; Qt applies the screen's device pixel ratio. The
    // window is created hidden and shows itself after the application's first frame, unless
    // the application asked for a show or a hide of its own before then.
    bool create(const QString &title, QPoint origin, QSize size);
    // Closing the window (not hiding it) ends the event loop.
    void setQuitOnClose(bool quit) { m_quitOnClose = quit; }

    [[nodiscard]] toolkit::engine::Engine *engine() const { return m_engine.get(); }
    [[nodiscard]] TaskbarBadge *badge() const { return m_badge.get(); }

    // A later start asked for the window: restore it if minimised, show it, bring it forward.
    void bringToFront();
    // Reads the desktop's colour scheme and gives the window frame the matching variant.
    void updateTheme();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyDarkFrame(bool dark);

    std::unique_ptr<toolkit::engine::Engine> m_engine;
    std::unique_ptr<TaskbarBadge> m_badge;
    QWidget *m_view = nullptr;
    bool m_quitOnClose = false;
    std::unique_ptr<toolkit::desktop::ColorSchemeSource> m_colorScheme;
    toolkit::async::StreamSubscription m_colorSchemeChanges;
};

} // namespace runner
