#pragma once
// A filled circle 10 px across in one colour (the priority options' marks).

#include <QColor>
#include <QWidget>

namespace menus {

class ColorDot final : public QWidget {
public:
    explicit ColorDot(QColor color, QWidget *parent = nullptr);
    [[nodiscard]] const QColor &color() const { return m_color; }
    QSize sizeHint() const override { return {10, 10}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace menus
