#pragma once
// The running import's bar: filled to its share, or a segment moving along it while the total is
// not known yet (still under reduced motion).

#include <QWidget>

class QVariantAnimation;

namespace data_import_ui {

class ImportProgressBar final : public QWidget {
public:
    explicit ImportProgressBar(QWidget *parent = nullptr);

    // 0..1, or none for a bar without a value.
    void setShare(std::optional<qreal> share);
    [[nodiscard]] std::optional<qreal> share() const { return m_share; }

    QSize sizeHint() const override { return {320, 8}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qreal> m_share;
    QVariantAnimation *m_sweep;
    qreal m_sweepAt = 0;
};

} // namespace data_import_ui
