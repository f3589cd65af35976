#pragma once
// A copy of a row that flies across the window from where the row was to where it went, over
// 180 ms along the quick-settle curve, fading out slowly at first and fully at the end. It lies
// above everything in the window and lets the pointer through. When it lands, the done action
// runs and the ghost goes.

#include <QPixmap>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace motion {

class FlyingGhost final : public QWidget {
public:
    // Flies `copy` (taken over) at `width` from `start` to `end`, both in the coordinates of
    // `context`'s window. Null, and nothing runs, when the two are under 4 px apart.
    static FlyingGhost *launch(QWidget *context, QWidget *copy, QPoint start, QPoint end, int width,
                               std::function<void()> done);
    ~FlyingGhost() override;

    [[nodiscard]] qreal opacity() const { return m_opacity; }
    [[nodiscard]] QVariantAnimation *controller() const { return m_controller; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FlyingGhost(QWidget *window, QWidget *copy, QPoint start, QPoint end, int width, std::function<void()> done);
    void apply(qreal t);
    void land();

    QPoint m_start;
    QPoint m_end;
    QPixmap m_image;
    qreal m_opacity = 1;
    bool m_landed = false;
    std::function<void()> m_done;
    QVariantAnimation *m_controller;
};

} // namespace motion
