#pragma once
// The sidebar header's mark and name: the application's logo scaled to fit its box, and
// "Varnoset" on one line, cut with an ellipsis when the header is narrow.

#include <QWidget>

namespace theme {
class TextLabel;
}

namespace title_bar {

class SidebarLogo final : public QWidget {
public:
    explicit SidebarLogo(int side = 24, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_side;
};

class SidebarAppName final : public QWidget {
public:
    explicit SidebarAppName(QWidget *parent = nullptr);

    [[nodiscard]] theme::TextLabel *label() const { return m_label; }

private:
    theme::TextLabel *m_label;
};

} // namespace title_bar
