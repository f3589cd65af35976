#pragma once
// The common ground of the entrance and emphasis wrappers: a frame around one child that, while
// a motion runs, hides the child and paints an image of it (grabbed once per run) moved, scaled
// and faded. One image per row is cheap where an opacity effect per row is not, and it does not
// clash with the child's own effects. At rest the child shows itself and nothing is painted.

#include <QPixmap>
#include <QPointF>
#include <QWidget>

namespace motion {

struct ImageFrame {
    qreal opacity = 1;
    QPointF offset;
    qreal scale = 1;
    // The point of the frame the scale keeps in place, in shares of its size.
    QPointF scaleOrigin{0.5, 0.5};
};

class ImageMotionFrame : public QWidget {
public:
    explicit ImageMotionFrame(QWidget *child, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    // The child shows itself (no motion under way).
    [[nodiscard]] bool isAtRest() const { return !m_concealed; }
    [[nodiscard]] const ImageFrame &frame() const { return m_frame; }
    // Paints so far, for tests of the repaint decision.
    [[nodiscard]] int paintCount() const { return m_paints; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    // Hides the child and paints nothing until the motion begins.
    void conceal();
    // Grabs the child's image (once per run) and shows it as `frame`.
    void showImage(const ImageFrame &frame);
    // The child shows itself again.
    void rest();
    // The next showImage grabs the child anew (its look changed for a new run).
    void regrab() { m_imageShown = false; }

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void grabChild();

    QWidget *m_child;
    QPixmap m_image;
    ImageFrame m_frame;
    bool m_concealed = false;
    bool m_imageShown = false;
    int m_paints = 0;
};

} // namespace motion
