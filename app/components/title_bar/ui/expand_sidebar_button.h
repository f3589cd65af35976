#pragma once
// The button that opens a collapsed sidebar: flat inside the title bar, or floating on a raised
// card over the content where there is no title bar of ours.

#include <QAbstractButton>

#include <functional>

namespace title_bar {

enum class ExpandButtonStyle { titleBar, floating };

class ExpandSidebarButton final : public QAbstractButton {
public:
    ExpandSidebarButton(ExpandButtonStyle style, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] ExpandButtonStyle buttonStyle() const { return m_style; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ExpandButtonStyle m_style;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

} // namespace title_bar
