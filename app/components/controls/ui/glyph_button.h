#pragma once
// The glyph-only button: a glyph centred in a square box with its tooltip (also its accessible
// name unless given another), the focus outline, and the hover look of its kind. Panel headers,
// bars, the sidebar footer, pickers and the list header's add button all use it.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/state/palette.h"

class QVariantAnimation;

namespace controls {

class GlyphButton final : public interaction::Pressable {
    Q_OBJECT
public:
    // The box round the glyph: `padding` on every side, never below `minimumSide`.
    struct Box {
        int padding = 6;
        int minimumSide = 32;
        qreal radius = 6;
    };

    // How hovering shows: the pressable's hover fill, or a faint fill in the text colour that the
    // glyph follows into the text colour, animated.
    enum class Hover { fill, tint };

    GlyphButton(char32_t icon, int iconSize, const QString &tooltip, std::function<void()> onTap,
                QWidget *parent = nullptr);

    void setIcon(char32_t icon);
    [[nodiscard]] char32_t icon() const { return m_icon; }
    void setTooltip(const QString &tooltip);
    [[nodiscard]] const QString &tooltip() const { return m_tooltip; }
    void setBox(Box box);
    void setHover(Hover hover);
    // The glyph's palette role (the subtle text colour unless set), or a fixed colour over it.
    // Selected, the glyph takes the text colour on the selected fill; disabled, it is faded.
    void setIconRole(QColor theme::AppColors::*role);
    void setIconColor(std::optional<QColor> color);

    // 0 … 1 towards the tinted hover look.
    [[nodiscard]] qreal hoverness() const { return m_hoverness; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintBackground(QPainter &painter) override;
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    int m_iconSize;
    QString m_tooltip;
    Box m_box;
    QColor theme::AppColors::*m_iconRole = &theme::AppColors::textSubtle;
    std::optional<QColor> m_iconColor;
    QVariantAnimation *m_tint = nullptr;
    qreal m_hoverness = 0;
};

} // namespace controls
