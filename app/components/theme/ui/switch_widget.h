#pragma once
// An on/off switch drawn with the theme's thumb, track and outline colours.

#include <QAbstractButton>

class QPainter;

namespace theme {

class Switch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    // The switch's look, for lists that paint their switches themselves: centred in `area`.
    [[nodiscard]] static QSize trackSize();
    static void paintSwitch(QPainter &painter, const QRectF &area, bool on, bool focused, const QWidget *context);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace theme
