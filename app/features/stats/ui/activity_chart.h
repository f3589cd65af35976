#pragma once
// The "Activity" card's chart: created and completed tasks as paired bars per period over the
// range, a value axis, period labels, and a read-out of the bucket under the pointer in place of
// the legend. One canvas; buckets, axis and summary are made only when the inputs change.

#include "app/features/stats/state/chart_rules.h"
#include "app/features/stats/ui/painted_buttons.h"

#include <QHash>
#include <QStaticText>
#include <QWidget>

#include <optional>

namespace stats {

class ActivityChart final : public QWidget, public PaintedButtons {
public:
    static constexpr int kPlotHeight = 166;
    static constexpr qreal kBaseline = 150;
    static constexpr qreal kValueStrip = 26;

    explicit ActivityChart(QWidget *parent = nullptr);

    void setInputs(const models::TaskHistoryData &history, models::StatsRange range);
    [[nodiscard]] const QList<ActivityBucket> &buckets() const { return m_buckets; }
    [[nodiscard]] const ActivityAxis &axis() const { return m_axis; }
    [[nodiscard]] std::optional<int> highlighted() const { return m_highlight; }
    [[nodiscard]] bool isEmptyState() const;
    // What the legend line shows now: the read-out while a bucket is highlighted.
    [[nodiscard]] QString legendText() const;
    [[nodiscard]] int paintCount() const { return m_paints; }
    // The bucket at x of the plot, if any.
    [[nodiscard]] std::optional<int> bucketAt(qreal x) const;
    [[nodiscard]] QRectF plotRect() const;

    int buttonCount() const override;
    QString buttonName(int index) const override;
    QRect buttonRect(int index) const override;
    bool buttonSelected(int index) const override { return m_highlight == index; }
    void pressButton(int index) override { setHighlight(m_highlight == index ? std::nullopt : std::optional(index)); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHighlight(std::optional<int> index);
    [[nodiscard]] qreal slotWidth() const;
    const QStaticText &textOf(const QString &text, int key);

    models::TaskHistoryData m_history;
    models::StatsRange m_range = models::StatsRange::week;
    bool m_hasInputs = false;
    QList<ActivityBucket> m_buckets;
    ActivityAxis m_axis;
    QString m_summary;
    std::optional<int> m_highlight;
    QHash<QString, QStaticText> m_texts[3];
    int m_paints = 0;
};

} // namespace stats
