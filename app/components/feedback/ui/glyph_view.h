#pragma once
// One glyph drawn square in a colour read from the theme at paint time, so a theme change
// reaches it without anyone setting a new pixmap.

#include <QColor>
#include <QWidget>

#include <functional>

namespace feedback {

class GlyphView final : public QWidget {
public:
    using ColorOf = std::function<QColor(const QWidget *)>;

    GlyphView(char32_t glyph, int pixelSize, ColorOf color, QWidget *parent = nullptr);

    [[nodiscard]] char32_t glyph() const { return m_glyph; }
    void setGlyph(char32_t glyph)
    {
        m_glyph = glyph;
        update();
    }
    [[nodiscard]] QColor color() const { return m_color(this); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyph;
    int m_size;
    ColorOf m_color;
};

} // namespace feedback
