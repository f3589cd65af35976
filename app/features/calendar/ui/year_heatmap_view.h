#pragma once
// The year view, painted: the four figures, twelve month tiles of heat cells and the two
// legends. A tap on a tile opens its month; on a day cell, when cells are big enough to aim at,
// that day.

#include "app/features/calendar/state/year_heatmap.h"

#include <QStaticText>
#include <QWidget>

#include <array>
#include <functional>

namespace calendar {

class YearHeatmapView final : public QWidget {
public:
    YearHeatmapView(std::function<void(const LocalDate &)> showDay, std::function<void(const LocalDate &)> showMonth,
                    QWidget *parent = nullptr);

    void setData(int year, YearHeatmapData data);
    [[nodiscard]] int year() const { return m_year; }
    [[nodiscard]] QRectF tileRect(int month) const;
    [[nodiscard]] qreal cellSide() const;
    [[nodiscard]] bool dayTapsEnabled() const;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    static constexpr int kStatsHeight = 64;
    static constexpr int kGap = 12;
    static constexpr int kTitleHeight = 18;
    static constexpr int kLettersHeight = 14;
    [[nodiscard]] int tileColumns(int width) const;
    [[nodiscard]] qreal tileWidth(int width) const;
    [[nodiscard]] std::optional<LocalDate> dayAt(const QPointF &point) const;
    [[nodiscard]] QRectF dayCellRect(int month, int cellIndex) const;

    // A day cell of a tile, with both of its heat levels read once per data.
    struct DayCell {
        int index = 0; // in the tile's grid
        LocalDate day;
        int completedLevel = 0;
        int scheduledLevel = 0;
    };

    std::function<void(const LocalDate &)> m_showDay;
    std::function<void(const LocalDate &)> m_showMonth;
    int m_year = 0;
    YearHeatmapData m_data;
    std::array<QList<DayCell>, 12> m_cells;
    std::array<QStaticText, 7> m_letters;
};

} // namespace calendar
