#pragma once
// A row of a view menu that does one thing ("Add section"): the icon, the label, at least 36 px.

#include "app/components/interaction/ui/pressable.h"

namespace menus {

class MenuActionRow final : public interaction::Pressable {
public:
    // `mirrored`: the icon turns round in right-to-left layouts.
    MenuActionRow(char32_t icon, const QString &label, std::function<void()> onTap, bool mirrored = false,
                  QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_text;
    bool m_mirrored;
};

} // namespace menus
