#pragma once
// The icon tile of callout blocks and help guides: a 32 px rounded square in the colour at 10 %,
// the icon at 16 px in the colour.

#include <QColor>
#include <QWidget>

namespace structure {

class TintedIconTile final : public QWidget {
public:
    TintedIconTile(char32_t icon, QColor color, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_color;
};

} // namespace structure
