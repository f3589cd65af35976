#pragma once
// The picture of a view that was just replaced, laid over its place and fading out while the
// new view shows under it: a cross-fade that costs one grab and no opacity effect on the live
// view. It ignores the pointer.

#include <QPixmap>
#include <QWidget>

namespace lifecycle {

class LeavingPicture final : public QWidget {
public:
    LeavingPicture(QPixmap picture, QWidget *parent);

    void setOpacity(qreal opacity);
    [[nodiscard]] qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    qreal m_opacity = 1;
};

} // namespace lifecycle
