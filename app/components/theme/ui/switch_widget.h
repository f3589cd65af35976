#pragma once
// An on/off switch drawn with the theme's thumb, track and outline colours.

#include <QAbstractButton>

namespace theme {

class Switch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace theme
