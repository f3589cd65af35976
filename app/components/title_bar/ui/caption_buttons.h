#pragma once
// The window's caption buttons at the right of a title bar: minimise, maximise or restore (as
// the window is), close. Close asks the window to close, which the application may take over.

#include "app/components/focus/ui/window_maximized_flag.h"
#include "app/components/title_bar/ui/caption_button.h"
#include "app/core/platform/window_manager.h"

#include <QWidget>

namespace title_bar {

class CaptionButtons final : public QWidget {
public:
    explicit CaptionButtons(platform::WindowManager &windows, QWidget *parent = nullptr);

    [[nodiscard]] CaptionButton *minimizeButton() const { return m_minimize; }
    [[nodiscard]] CaptionButton *maximizeButton() const { return m_maximize; }
    [[nodiscard]] CaptionButton *closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showWindowMaximized(bool maximized);

    platform::WindowManager &m_windows;
    CaptionButton *m_minimize;
    CaptionButton *m_maximize;
    CaptionButton *m_close;
    focus::WindowMaximizedFlag m_maximized;
};

} // namespace title_bar
