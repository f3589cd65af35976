#pragma once
// Fades its child in and out. While hidden (from the moment it is told to hide) the child lets
// the pointer through, takes no focus and is left out of the accessibility tree; it keeps its
// room in the layout.

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <map>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace dragdrop {

class FadeVisibility final : public QWidget {
    Q_OBJECT
public:
    explicit FadeVisibility(QWidget *child, bool visible = true,
                            std::chrono::milliseconds duration = std::chrono::milliseconds(120),
                            QWidget *parent = nullptr);

    void setShown(bool visible);
    [[nodiscard]] bool isShown() const { return m_visible; }
    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] qreal opacity() const { return m_opacity; }

private:
    void applyOpacity(qreal opacity);
    void setInert(bool inert);

    QPointer<QWidget> m_child;
    bool m_visible = true;
    qreal m_opacity = 1;
    std::chrono::milliseconds m_duration;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QVariantAnimation *m_animation = nullptr;
    std::map<QWidget *, Qt::FocusPolicy> m_policies;
};

} // namespace dragdrop
