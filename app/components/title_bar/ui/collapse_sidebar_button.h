#pragma once
// The button in the sidebar's header that collapses the sidebar, with a faint fill while hovered.

#include <QAbstractButton>

#include <functional>

namespace title_bar {

class CollapseSidebarButton final : public QAbstractButton {
public:
    explicit CollapseSidebarButton(std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

} // namespace title_bar
