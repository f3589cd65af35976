#pragma once
// A child view on a small floating container: the surface colour, fully rounded ends and the
// small shadow (painted inside the pill's own margins, so nothing is clipped).

#include <QWidget>

namespace image_viewer {

class FloatingPill final : public QWidget {
public:
    explicit FloatingPill(QWidget *child, QMargins padding = QMargins(12, 6, 12, 6),
                          QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
};

} // namespace image_viewer
