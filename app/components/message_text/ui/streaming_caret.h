#pragma once
// The caret that follows a reply while it streams in: a 2 × 16 px accent bar with round ends
// whose alpha pulses between 25 % and 100 % (530 ms each way), a steady 70 % without motion.

#include <QVariantAnimation>
#include <QWidget>

namespace message_text {

class StreamingCaret final : public QWidget {
public:
    explicit StreamingCaret(QWidget *parent = nullptr);

    [[nodiscard]] qreal alpha() const { return m_alpha; }
    QSize sizeHint() const override { return {2, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation m_pulse;
    qreal m_alpha = 0.7;
};

} // namespace message_text
