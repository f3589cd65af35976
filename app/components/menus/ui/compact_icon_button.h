#pragma once
// The small icon button of panel headers ("Open full view") and bars: the glyph in the subtle
// colour (or its own) with 6 px round it, at least 32 by 32 px, with its tooltip.

#include "app/components/interaction/ui/pressable.h"

namespace menus {

class CompactIconButton final : public interaction::Pressable {
public:
    CompactIconButton(char32_t icon, int iconSize, const QString &tooltip, std::function<void()> onTap,
                      QWidget *parent = nullptr);

    [[nodiscard]] char32_t icon() const { return m_icon; }
    // The glyph's colour; the subtle text colour when none. Disabled, it is drawn faded.
    void setIconColor(std::optional<QColor> color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    int m_iconSize;
    std::optional<QColor> m_iconColor;
};

} // namespace menus
