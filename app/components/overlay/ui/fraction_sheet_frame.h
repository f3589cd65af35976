#pragma once
// The content of a sheet whose height is a share of the window's, changed by dragging the handle
// strip at its top between two bounds (the version history, the filter editor).

#include <QWidget>

#include <optional>

namespace overlay {

class FractionSheetFrame final : public QWidget {
public:
    FractionSheetFrame(QWidget *content, double initial, double minimum, double maximum, QWidget *parent = nullptr);

    // Takes the content (made with this frame as its parent, so it reads the window's theme).
    void setContent(QWidget *content);
    [[nodiscard]] double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    QSize sizeHint() const override;
    // Its height is the share of the window, whatever its content would wrap to.
    bool hasHeightForWidth() const override { return false; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int windowHeight() const;

    double m_fraction;
    double m_minimum;
    double m_maximum;
    std::optional<int> m_dragFrom;
    double m_dragStart = 0;
};

} // namespace overlay
