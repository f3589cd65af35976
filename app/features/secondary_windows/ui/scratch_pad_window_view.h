#pragma once
// The scratch-pad window's screen: a rounded panel holding the pad's body, whose title moves the
// window (a double-click maximises or restores it) and carries the "Always on top" chip of a
// window that is; closing saves, then only hides the window.

#include "app/features/secondary_windows/state/secondary_window_probe.h"
#include "app/features/secondary_windows/state/window_arguments.h"
#include "toolkit/state/state.h"

#include <QWidget>

namespace secondary_windows {

class ScratchPadWindowView final : public QWidget {
public:
    // Without a valid window handle (a render, say) the header and close action do nothing.
    ScratchPadWindowView(toolkit::state::Container &container, WindowArguments arguments,
                         SecondaryWindowHandle window, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] class ScratchPadBody *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_header = nullptr;
    class ScratchPadBody *m_body = nullptr;
};

} // namespace secondary_windows
