#pragma once
// The 32 px title bar above the sidebar layout, split like the window below it: the sidebar's
// segment (260 px while the sidebar is open, 0 px while collapsed, moving in step with it), a
// 1 px line while open, then the content's segment with the expand button while collapsed, a
// caption area and the caption buttons.

#include "app/core/platform/window_manager.h"

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace title_bar {

class CaptionButtons;
class ExpandSidebarButton;
class TitleBarCaptionArea;

class ShellTitleBar final : public QWidget {
public:
    struct Inputs {
        bool sidebarCollapsed = false;
        // Flips the sidebar's collapsed flag.
        std::function<void()> onToggleSidebar;
    };

    ShellTitleBar(Inputs inputs, platform::WindowManager &windows, QWidget *parent = nullptr);

    // A change of the collapsed flag moves the sidebar's segment over the sidebar's time.
    void setInputs(Inputs inputs);

    [[nodiscard]] int sidebarSegmentWidth() const;
    [[nodiscard]] QWidget *sidebarSegment() const { return m_sidebar; }
    [[nodiscard]] QWidget *divider() const { return m_divider; }
    [[nodiscard]] ExpandSidebarButton *expandButton() const { return m_expand; }
    [[nodiscard]] TitleBarCaptionArea *captionArea() const { return m_caption; }
    [[nodiscard]] CaptionButtons *captionButtons() const { return m_buttons; }

private:
    void applyCollapsed(bool animate);

    Inputs m_inputs;
    QWidget *m_sidebar;
    QWidget *m_divider;
    QWidget *m_content;
    ExpandSidebarButton *m_expand;
    TitleBarCaptionArea *m_caption;
    CaptionButtons *m_buttons;
    QVariantAnimation *m_slide;
};

} // namespace title_bar
