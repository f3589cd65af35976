#pragma once
// The small glyph buttons of date entry (month steps, clear, close, jump to a day): a glyph in
// a colour of the palette, a hover fill in rounded corners, a label that is also the tooltip.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/state/text_style.h"

namespace theme {
class TextLabel;
}

namespace schedule {

// A label in a text role whose colour follows the palette where it sits (light or dark).
[[nodiscard]] theme::TextLabel *inkedLabel(const QString &text, const theme::TextStyle &style,
                                           structure::AppColorField ink);

enum class GlyphInk { textMuted, text, textFaint };

class GlyphButton final : public interaction::Pressable {
public:
    GlyphButton(char32_t glyph, int glyphSize, const QString &label, std::function<void()> onTap,
                QWidget *parent = nullptr);

    // Pointing back or forward: mirrored in right-to-left layouts.
    void setMirroredInRtl(bool mirrored) { m_mirrored = mirrored; }
    void setInk(GlyphInk ink);
    // At least `side` square (the touch target when none).
    void setSide(std::optional<int> side);
    [[nodiscard]] char32_t glyph() const { return m_glyph; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyph;
    int m_glyphSize;
    GlyphInk m_ink = GlyphInk::textMuted;
    std::optional<int> m_side;
    bool m_mirrored = false;
};

// A compact text action ("Clear"): 11 px, weight 500, in the accent or the muted colour, with the
// hover fill of a pressable and no least size.
class TextAction final : public interaction::Pressable {
public:
    enum class Ink { accent, textMuted };
    TextAction(const QString &text, Ink ink, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Ink m_ink;
};

// A 1 px line across the width in the border colour at half opacity.
class SectionRule final : public QWidget {
public:
    explicit SectionRule(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace schedule
