#pragma once
// The floating button that opens and closes the assistant panel: a 48 px pill with the
// assistant's orb (and the count of proposed knowledge changes waiting for review, asked for
// only while the button shows), which shows
// "Ask Varnoset" while hovered and closed. It pulses to 105 % every 2 s while reviews wait and
// the panel is closed, keeps still without motion, and is gone below 600 px or while the
// assistant is off. It places itself 24 px from its parent's right and bottom edges; the shell
// puts it in the layer over the whole window.

#include "toolkit/state/state.h"

#include <QAbstractButton>

class QVariantAnimation;

namespace frame {
class AssistantOrb;
}

namespace panels {

inline constexpr int kToggleEdgeGap = 24;
inline constexpr int kTogglePillHeight = 48;
inline const QColor kToggleActiveBorder(0xF4, 0xC8, 0xBB);

class AssistantToggleButton final : public QAbstractButton {
public:
    // `parent` is the layer it floats over.
    AssistantToggleButton(toolkit::state::Container &container, QWidget *parent);
    ~AssistantToggleButton() override;

    [[nodiscard]] int pendingCount() const { return m_pending; }
    [[nodiscard]] bool isPanelOpen() const { return m_open; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isPulsing() const;
    [[nodiscard]] qreal pulseScale() const;
    // 0: no label; 1: "Ask Varnoset" fully out.
    [[nodiscard]] qreal labelProgress() const { return m_labelProgress; }
    [[nodiscard]] QRectF pillRect() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QString tooltipText() const;
    [[nodiscard]] frame::AssistantOrb *orb() const { return m_orb; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void sync();
    void followReviews(bool shown);
    void syncPulse();
    void place();
    void setHovered(bool hovered);
    [[nodiscard]] qreal labelWidth() const;

    toolkit::state::Container &m_container;
    frame::AssistantOrb *m_orb;
    QVariantAnimation *m_pulse;
    QVariantAnimation *m_label;
    bool m_available = false;
    bool m_open = false;
    int m_pending = 0;
    bool m_hovered = false;
    qreal m_labelProgress = 0;
    // The review count, watched while the button shows.
    toolkit::state::Subscription m_stats;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace panels
