#pragma once
// The account button at the start of the sidebar's footer: a 20 px person glyph in a 10 px
// margin with 8 px corners, muted until hovered, when it takes the hover fill (over 200 ms) and
// the text colour. Its tooltip and accessible name are "Account"; a press opens the account menu.

#include "app/components/interaction/ui/pressable.h"
#include "toolkit/state/container.h"

class QVariantAnimation;

namespace auth {

class AccountButton final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;
    static constexpr int kMargin = 10;
    static constexpr qreal kRadius = 8;

    explicit AccountButton(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~AccountButton() override;

    // How far the hover fill has come in, 0 ... 1.
    [[nodiscard]] qreal hoverProgress() const { return m_hover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_fade = nullptr;
    qreal m_hover = 0;
};

} // namespace auth
