#pragma once
// The scratch-pad window's screen: a rounded panel with a header that moves the window (a
// double-click maximises or restores it), the "Always on top" chip of a window that is, a close
// action that only hides the window, and the body (empty until the scratch pad's own content
// comes).

#include "app/features/secondary_windows/state/secondary_window_probe.h"
#include "app/features/secondary_windows/state/window_arguments.h"

#include <QWidget>

namespace secondary_windows {

class ScratchPadWindowView final : public QWidget {
public:
    // Without a valid window handle (a render, say) the header and close action do nothing.
    ScratchPadWindowView(WindowArguments arguments, SecondaryWindowHandle window,
                         QWidget *parent = nullptr);

    [[nodiscard]] QWidget *header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_header = nullptr;
};

} // namespace secondary_windows
