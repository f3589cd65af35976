#pragma once
// A rounded background round a child that takes its hover colour while the pointer rests on it
// (a light tint of the text colour unless given), fading over a short time. An owner that decides
// the hover itself forces it, and the surface then does not follow the pointer; a disabled
// surface is never hovered.

#include <QColor>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace interaction {

struct HoverSurfaceInputs {
    qreal radius = 8;
    std::optional<QColor> hoverColor;
    QColor baseColor = Qt::transparent;
    std::optional<QColor> borderColor;
    std::optional<std::chrono::milliseconds> duration;
    std::function<void(bool hovered)> onHover;
    std::optional<bool> forcedHover;
};

class HoverSurface final : public QWidget {
    Q_OBJECT
public:
    explicit HoverSurface(QWidget *child, HoverSurfaceInputs inputs = {}, QWidget *parent = nullptr);

    void setForcedHover(std::optional<bool> forced);
    // The forced value when there is one, else the pointer's; never while disabled.
    [[nodiscard]] bool isHovered() const;
    // The colour drawn now (moving while it fades).
    [[nodiscard]] QColor shownColor() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QColor targetColor() const;
    void fadeToTarget();
    void setTracked(bool hovered);

    HoverSurfaceInputs m_inputs;
    bool m_tracked = false;
    QColor m_shown;
    QVariantAnimation *m_fade;
};

} // namespace interaction
