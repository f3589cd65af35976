#pragma once
// The row a growing list ends with: a "+" in a small circle and a label, the whole row one tap
// target. Hovered or focused, the "+" darkens and its circle fills; hovered, the row grows a
// little. Activation gives the tap feedback, then runs the action.

#include "app/components/interaction/ui/pressable.h"

#include <functional>

class QVariantAnimation;

namespace add_buttons {

class AddRow : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kCircle = 22;
    static constexpr int kEmphasisMs = 150;
    static constexpr int kGrowMs = 100;
    static constexpr qreal kHoverScale = 1.02;

    AddRow(const QString &label, std::function<void()> action, QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_label; }
    // What activation runs after the tap feedback.
    void setAction(std::function<void()> action);
    // 0 at rest, 1 hovered or focused; and the scale the row is drawn at.
    [[nodiscard]] qreal emphasis() const { return m_emphasis; }
    [[nodiscard]] qreal scale() const { return m_scale; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void follow();

    QString m_label;
    qreal m_emphasis = 0;
    qreal m_scale = 1;
    QVariantAnimation *m_emphasisMotion = nullptr;
    QVariantAnimation *m_growMotion = nullptr;
};

} // namespace add_buttons
