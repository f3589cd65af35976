#pragma once
// One shown toast: the card with its tone icon, message, action button and (for undo) the
// countdown ring. It lives for the toast's duration on the replaceable timers, then leaves by
// itself; it leaves at most once, whatever asks first (timer, button, fling).

#include "app/components/feedback/state/toast_message.h"
#include "app/components/lifecycle/ui/departure.h"

#include "toolkit/time/clock.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QLabel;
class QVariantAnimation;

namespace theme {
class TextLabel;
}

namespace feedback {

class ToastRing;

class ToastView final : public QWidget {
public:
    struct Callbacks {
        // After the exit animation; not called once the host has let go of the view.
        std::function<void()> dismissed;
        std::function<void(const ToastAction &)> undo;
        // Entry progress 0..1 moved (the host places the card from it).
        std::function<void(qreal)> progress;
    };

    ToastView(ToastMessage toast, Callbacks callbacks, QWidget *parent = nullptr);
    ~ToastView() override;

    [[nodiscard]] const ToastMessage &toast() const { return m_toast; }
    [[nodiscard]] bool isDismissed() const { return m_dismissed; }
    [[nodiscard]] qreal entryProgress() const { return m_progress; }
    // The part of the duration still left, 1 at the start and 0 at the end.
    [[nodiscard]] qreal remainingFraction() const;
    [[nodiscard]] QAbstractButton *actionButton() const { return m_button; }
    [[nodiscard]] ToastRing *ring() const { return m_ring; }
    [[nodiscard]] QString messageText() const;
    // The card's corner radius.
    [[nodiscard]] qreal radius() const;

    void dismiss();
    // The host replaced this toast: no more callbacks, no exit animation.
    void detach();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void start();
    void setProgress(qreal progress);
    void finishDismissal();
    void pressAction();

    ToastMessage m_toast;
    Callbacks m_callbacks;
    QLabel *m_icon = nullptr;
    theme::TextLabel *m_text = nullptr;
    QAbstractButton *m_button = nullptr;
    ToastRing *m_ring = nullptr;
    // Entry and exit: the card's progress between below its place (0) and at rest (1).
    QVariantAnimation *m_motion = nullptr;
    toolkit::time::Timer m_life;
    std::int64_t m_startedAt = 0;
    qreal m_progress = 0;
    bool m_dismissed = false;
    bool m_detached = false;
    std::optional<std::pair<qreal, std::int64_t>> m_press; // y and time of a press, for flings
    lifecycle::Departure m_departure{QStringLiteral("ToastView")}; // last
};

// The undo countdown: a ring that empties over the toast's duration.
class ToastRing final : public QWidget {
public:
    static constexpr int kSide = 20;
    ToastRing(const ToastView &view, QWidget *parent);

    // The fraction last painted, in steps of one degree.
    [[nodiscard]] int shownDegrees() const { return m_degrees; }
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();

    const ToastView &m_view;
    toolkit::time::Timer m_tick;
    int m_degrees = 360;
    bool m_stopped = false;
};

} // namespace feedback
