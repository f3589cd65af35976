#pragma once
// A filled circle in one colour: 10 px across (the priority options' marks), or any side with its
// colour read at paint time, so a theme colour follows a change of theme.

#include <QColor>
#include <QWidget>

#include <functional>

namespace menus {

class ColorDot final : public QWidget {
public:
    using ColorOf = std::function<QColor(const QWidget *)>;

    explicit ColorDot(QColor color, QWidget *parent = nullptr);
    ColorDot(ColorOf color, int side, QWidget *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color(this); }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorOf m_color;
};

} // namespace menus
