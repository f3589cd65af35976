#pragma once
// The entity card frame: a 3 px stripe in the accent colour along the leading edge, the leading
// tile, title, subtitle and chips, the trailing badge, and a details section whose height opens
// and closes in place. A tap expands a card with details (its open button then shows in the
// section), opens a card without, and does nothing on a card with neither. The card is painted
// on a hover-lift surface (up 1 px while hovered, down 1 px while pressed); its hover look eases
// in and out.

#include "app/components/cards/state/card_builders.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVariantAnimation;

namespace interaction {
class HoverLiftSurface;
}

namespace toolkit::state {
class Container;
}

namespace cards {

// What an open action does; `cardOpener` gives the one that goes through the shell's navigator.
using CardOpenHandler = std::function<void(const CardOpen &open)>;

[[nodiscard]] CardOpenHandler cardOpener(QWidget *context, toolkit::state::Container &state);

// Builds the card at display time, against the palette in force where the card is shown.
using CardSource = std::function<EntityCard(const CardContext &context)>;

class EntityCardView : public QWidget {
    Q_OBJECT
public:
    EntityCardView(EntityCard card, CardOpenHandler onOpen, QWidget *parent = nullptr);
    // Built from the source when first shown and again whenever the theme changes.
    EntityCardView(CardSource source, CardOpenHandler onOpen, QWidget *parent = nullptr);
    ~EntityCardView() override;

    // A rebuilt list that keeps the card keeps its expanded flag: only the content changes.
    void setCard(EntityCard card);
    [[nodiscard]] const EntityCard &card() const { return m_card; }

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }
    // 0 … 1: how far the details section is open now.
    [[nodiscard]] qreal detailsProgress() const { return m_detailsProgress; }
    // Where the open button is drawn, in the card's coordinates; empty while it is not shown.
    [[nodiscard]] QRect openButtonRect() const;

    // What a tap does.
    void tap();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void expandedChanged(bool expanded);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CardFace;
    struct Layout;
    // Laid out once per width and opening: a holder's layout asks the height many times a pass.
    [[nodiscard]] Layout layoutFor(int width) const;
    [[nodiscard]] Layout computeLayout(int width) const;
    void paintCard(QPainter &p, int width) const;
    void pointerChanged();
    void tapAt(QPointF facePosition);
    void relayout();
    void updateCursor();
    void animateHover();
    void buildFromSource();

    EntityCard m_card;
    CardSource m_source;
    CardOpenHandler m_onOpen;
    interaction::HoverLiftSurface *m_lift = nullptr;
    QWidget *m_face = nullptr;
    QPointF m_releaseAt;
    bool m_expanded = false;
    bool m_hovered = false;
    bool m_pressed = false;
    qreal m_detailsProgress = 0;
    qreal m_chevronProgress = 0;
    qreal m_hoverProgress = 0;
    QVariantAnimation *m_detailsAnimation = nullptr;
    QVariantAnimation *m_chevronAnimation = nullptr;
    QVariantAnimation *m_hoverAnimation = nullptr;
    struct CachedLayout {
        int width = 0;
        qreal detailsProgress = 0;
        std::shared_ptr<const Layout> layout;
    };
    mutable QList<CachedLayout> m_layouts;
};

} // namespace cards
