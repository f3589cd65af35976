#pragma once
// The tint and outline of a place while a dragged item hovers over it: an animated box round the
// child, in the accent tint with a 1 px accent outline when active, else in the idle colours
// (transparent and no outline when none are given).

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace dragdrop {

struct DropHighlightStyle {
    qreal radius = 8;
    int padding = 0;
    int margin = 0;
    std::optional<QColor> idleFill;
    std::optional<QColor> idleOutline;
    std::optional<int> width; // the full width when none
};

class DropHighlight final : public QWidget {
    Q_OBJECT
public:
    explicit DropHighlight(QWidget *child, DropHighlightStyle style = {}, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    // 0 idle … 1 active, as drawn now.
    [[nodiscard]] qreal progress() const { return m_progress; }
    [[nodiscard]] QWidget *child() const { return m_child; }
    // The box as drawn now (fill, and outline when its alpha is above 0).
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor outlineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_child;
    DropHighlightStyle m_style;
    bool m_active = false;
    qreal m_progress = 0;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace dragdrop
