#pragma once
// One shimmer controller per window: every shown skeleton of the window sweeps in step with the
// same 1200 ms animation, which runs only while at least one skeleton is registered and stops
// for good as soon as the reduced-motion switch is on.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QWidget;

namespace loading {

class SkeletonView;

class ShimmerTicker final : public QObject {
    Q_OBJECT
public:
    // The window's ticker, made on first use as a child of the window.
    [[nodiscard]] static ShimmerTicker &of(QWidget *window);
    // None while the window has never had one.
    [[nodiscard]] static ShimmerTicker *find(const QWidget *window);

    // The view follows the sweep until it is removed (or goes away).
    void add(SkeletonView *view);
    void remove(SkeletonView *view);

    [[nodiscard]] bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }
    [[nodiscard]] qsizetype viewCount() const;
    [[nodiscard]] qreal value() const;

private:
    explicit ShimmerTicker(QWidget *window);
    void tick(qreal t);
    // Stops the animation and leaves every view still.
    void settle();

    QVariantAnimation m_animation;
    QList<QPointer<SkeletonView>> m_views;
};

} // namespace loading
