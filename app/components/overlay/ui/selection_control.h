#pragma once
// The round selection control of multi-selection: a 44 × 44 target with a 20 px circle that fills
// and shows a check when selected.

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace overlay {

inline constexpr int kSelectionTarget = 44;
inline constexpr int kSelectionCircle = 20;

class SelectionControl final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SelectionControl(bool selected = false, std::function<void()> onTap = {},
                              QWidget *parent = nullptr);

    [[nodiscard]] bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // 0 (not selected) … 1 (selected); runs to its end at once with reduced motion.
    [[nodiscard]] qreal selectionProgress() const { return m_t; }
    [[nodiscard]] qreal scale() const { return m_scale; }

    QSize sizeHint() const override { return {kSelectionTarget, kSelectionTarget}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The owner decides: a tap reports, the owner sets the new state.
    void nextCheckState() override {}
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    std::function<void()> m_onTap;
    QVariantAnimation *m_selection = nullptr;
    QVariantAnimation *m_pop = nullptr;
    qreal m_t = 0;
    qreal m_scale = 1;
};

} // namespace overlay
