#pragma once
// The small icon button of panel headers ("Open full view"): the glyph in the subtle colour with
// 6 px round it, at least 32 by 32 px, with its tooltip.

#include "app/components/interaction/ui/pressable.h"

namespace menus {

class CompactIconButton final : public interaction::Pressable {
public:
    CompactIconButton(char32_t icon, int iconSize, const QString &tooltip, std::function<void()> onTap,
                      QWidget *parent = nullptr);

    [[nodiscard]] char32_t icon() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    int m_iconSize;
};

} // namespace menus
