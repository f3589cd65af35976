#pragma once
// Wraps a child and can play a short burst of particles around it (450 ms), in eight new
// directions each time. The owner holds the burst and starts it; a burst that is not shown,
// or asked while animations are off, does nothing. The particles are drawn on a layer over the
// window, so they may spread beyond the child.

#include "app/components/motion/state/burst_rules.h"
#include "app/components/motion/state/random_source.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace motion {

class BurstLayer;

class CompletionBurst final : public QWidget {
public:
    CompletionBurst(QWidget *child, qreal size, std::optional<QColor> color = std::nullopt,
                    QWidget *parent = nullptr);
    ~CompletionBurst() override;

    void setRandomSource(RandomSource random) { m_random = random; }
    // The next frames' colour; none takes the accent.
    void setColor(std::optional<QColor> color) { m_color = std::move(color); }
    void start();

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] qreal size() const { return m_size; }
    [[nodiscard]] int burstsStarted() const { return m_bursts; }
    [[nodiscard]] bool isBursting() const;
    [[nodiscard]] const BurstDirections &directions() const { return m_directions; }
    [[nodiscard]] BurstLayer *layer() const { return m_layer; }
    [[nodiscard]] QVariantAnimation *controller() const { return m_controller; }

private:
    void apply(qreal t);

    QWidget *m_child;
    qreal m_size;
    std::optional<QColor> m_color;
    RandomSource m_random = RandomSource::fromSystem();
    BurstDirections m_directions;
    int m_bursts = 0;
    QPointer<BurstLayer> m_layer;
    QVariantAnimation *m_controller;
};

// The particles, over the window; it lets the pointer through.
class BurstLayer final : public QWidget {
public:
    explicit BurstLayer(QWidget *window);
    // Repaints only when the painter's inputs say so.
    void setPaint(const BurstPaint &paint);
    [[nodiscard]] int paintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BurstPaint m_current;
    BurstPaint m_painted;
    bool m_everPainted = false;
    int m_paints = 0;
};

} // namespace motion
