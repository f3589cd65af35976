#pragma once
// The 32 px title bar of a window without a sidebar: a caption area across it, then the caption
// buttons, on the page colour.

#include "app/core/platform/window_manager.h"

#include <QWidget>

namespace title_bar {

class CaptionButtons;
class TitleBarCaptionArea;

class PlainTitleBar final : public QWidget {
public:
    explicit PlainTitleBar(platform::WindowManager &windows, QWidget *parent = nullptr);

    [[nodiscard]] TitleBarCaptionArea *captionArea() const { return m_caption; }
    [[nodiscard]] CaptionButtons *captionButtons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TitleBarCaptionArea *m_caption;
    CaptionButtons *m_buttons;
};

} // namespace title_bar
