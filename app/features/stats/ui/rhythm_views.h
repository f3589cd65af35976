/*
 * Declares two canvases for completions by hour: a weekday-by-hour matrix that also offers its
 * cells as accessible buttons, and a one-row strip with tooltips. Each is filled by one setter and
 * repaints from what that setter stored. The matrix's height follows from its width, while the
 * strip's depends on whether it has anything to show.
 */
#pragma once
// The "Rhythm" section's views: the summary card (busiest hour, day and peak window), the
// weekly heatmap of completions by weekday and hour, and the hourly strip shown instead when
// there is no weekday-by-hour data. Each one canvas.

#include "app/features/stats/state/chart_rules.h"
#include "app/features/stats/ui/painted_buttons.h"

#include <QHash>
#include <QStaticText>
#include <QWidget>

#include <optional>

namespace stats {

class RhythmMatrix final : public QWidget, public PaintedButtons {
public:
    static constexpr qreal kLineHeight = 18;
    static constexpr qreal kLineGap = 8;

    explicit RhythmMatrix(QWidget *parent = nullptr);

    void setCells(const QList<models::RhythmCell> &cells);
    [[nodiscard]] const RhythmGrid &grid() const { return m_grid; }
    // Worked out from the current width on each call, so a resize leaves nothing stale.
    [[nodiscard]] RhythmGeometry geometryNow() const { return RhythmGeometry::forWidth(width()); }
    [[nodiscard]] std::optional<RhythmGeometry::Cell> selected() const { return m_selected; }
    // The line above the matrix: the legend, or the selected cell's read-out.
    [[nodiscard]] QString lineText() const;
    [[nodiscard]] int paintCount() const { return m_paints; }

    // A grid without completions offers no buttons; otherwise each of the 168 cells is one, with
    // index day * 24 + hour.
    int buttonCount() const override { return m_grid.highest > 0 ? 7 * 24 : 0; }
    QString buttonName(int index) const override;
    QRect buttonRect(int index) const override;
    bool buttonSelected(int index) const override;
    void pressButton(int index) override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void select(std::optional<RhythmGeometry::Cell> cell);
    [[nodiscard]] std::optional<RhythmGeometry::Cell> cellUnder(QPointF at) const;
    const QStaticText &textOf(const QString &text);

    RhythmGrid m_grid;
    // Empty while the legend shows. Hover, press and accessible press share this one cell.
    std::optional<RhythmGeometry::Cell> m_selected;
    QHash<QString, QStaticText> m_texts;
    int m_paints = 0;
};

class HourlyStrip final : public QWidget {
public:
    explicit HourlyStrip(QWidget *parent = nullptr);
    void setHours(const QList<models::HourlyDataPoint> &hours);
    [[nodiscard]] qint64 highest() const { return m_highest; }
    // Without completions just one line of text is drawn; with them, a heading, the cells and hour
    // labels need the greater height.
    QSize sizeHint() const override { return {600, m_highest > 0 ? 72 : 24}; }
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] QRectF cellRect(int hour) const;
    std::array<qint64, 24> m_counts{};
    qint64 m_highest = 0;
};

} // namespace stats
