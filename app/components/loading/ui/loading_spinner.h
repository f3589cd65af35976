#pragma once
// A small circular progress indicator with rounded ends: the progress when one is given, else
// an arc that turns endlessly (still with animations off). 2.5 px stroke above 16 px of size,
// 2 px otherwise; `textSubtle` unless a colour is given.

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace loading {

class LoadingSpinner final : public QWidget {
    Q_OBJECT
public:
    explicit LoadingSpinner(qreal size = 20, QWidget *parent = nullptr);

    // In [0, 1]; none turns endlessly.
    void setProgress(std::optional<qreal> progress);
    [[nodiscard]] std::optional<qreal> progress() const { return m_progress; }
    void setColor(std::optional<QColor> color);
    [[nodiscard]] QColor color() const;
    // Announced as the label; without one assistive tools skip it.
    void setLabel(const QString &label);
    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] qreal spinnerSize() const { return m_size; }
    [[nodiscard]] qreal strokeWidth() const;
    [[nodiscard]] bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void controlTurn();

    qreal m_size;
    std::optional<qreal> m_progress;
    std::optional<QColor> m_color;
    QString m_label;
    QVariantAnimation m_turn;
};

} // namespace loading
