#pragma once
// The statistics page's painted building blocks: a card of metric tiles, the range selector,
// a card of tappable rows (projects, areas, goals) and the one-line empty card. Each one canvas.

#include "app/features/stats/ui/painted_buttons.h"
#include "app/models/enums/stats_range.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace stats {

enum class StatTone { none, positive, lead, attention };

struct StatTile final {
    QString value;
    QString label;
    StatTone tone = StatTone::none;
    char32_t icon = 0;
    QString tooltip;
    QString iconName; // drawn by name when there is no code point
};

// Tiles in one row with dividers; from three tiles and narrower than the breakpoint, two rows.
// With `labelFirst` each label stands above its value (the rhythm summary).
class StatTileGroup final : public QWidget {
public:
    explicit StatTileGroup(QWidget *parent = nullptr);
    void setTiles(QList<StatTile> tiles, std::optional<int> breakpoint = std::nullopt, bool labelFirst = false);
    [[nodiscard]] const QList<StatTile> &tiles() const { return m_tiles; }
    [[nodiscard]] int rowCount() const;
    // The point size the value of a tile is drawn at, scaled down to fit its width.
    [[nodiscard]] qreal valueSizeOf(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {480, heightForWidth(480)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(240)}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] int rowsAt(int width) const;
    [[nodiscard]] QRectF tileRect(int index, int width) const;
    [[nodiscard]] qreal tileHeight() const;

    QList<StatTile> m_tiles;
    std::optional<int> m_breakpoint;
    bool m_labelFirst = false;
};

// "Time range": four options of equal width; the selected one filled.
class RangeSelector final : public QWidget, public PaintedButtons {
public:
    explicit RangeSelector(std::function<void(models::StatsRange)> onPick, QWidget *parent = nullptr);
    void setSelected(models::StatsRange range);
    [[nodiscard]] models::StatsRange selected() const { return m_selected; }

    int buttonCount() const override { return 4; }
    QString buttonName(int index) const override;
    QRect buttonRect(int index) const override;
    bool buttonSelected(int index) const override;
    void pressButton(int index) override;

    QSize sizeHint() const override { return {480, 40}; }
    QSize minimumSizeHint() const override { return {200, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(models::StatsRange)> m_onPick;
    models::StatsRange m_selected = models::StatsRange::week;
    int m_focusIndex = 0;
    int m_hover = -1;
    bool m_placed = false;
    // The fill's place, from the option left to the one picked.
    qreal m_fillAt = 0;
    QVariantAnimation *m_slide = nullptr;
};

// One tappable row of a statistics card.
struct StatsRow final {
    QString title;
    QString trailing;       // small muted text at the right ("3 of 5", "12 completed")
    QString badge;          // a pill after the title ("18 days idle")
    QString caption;        // a line under the bar
    std::optional<QColor> swatch;
    bool muted = false;     // a neglected project's name
    std::optional<double> bar; // 0 to 1; none draws no bar
    std::optional<QColor> barColor;
    QString accessibleLabel;
    QString hint;
    std::function<void()> onTap;
    bool more = false;      // the "N more …" link
};

class StatsRowsCard final : public QWidget, public PaintedButtons {
public:
    explicit StatsRowsCard(QWidget *parent = nullptr);
    void setRows(QList<StatsRow> rows);
    [[nodiscard]] const QList<StatsRow> &rows() const { return m_rows; }

    int buttonCount() const override { return int(m_rows.size()); }
    QString buttonName(int index) const override;
    QRect buttonRect(int index) const override { return rowRect(index).toAlignedRect(); }
    void pressButton(int index) override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {480, heightForWidth(480)}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    [[nodiscard]] qreal rowHeight(int index) const;
    [[nodiscard]] QRectF rowRect(int index) const;
    [[nodiscard]] int rowAt(QPointF at) const;

    QList<StatsRow> m_rows;
    int m_hover = -1;
};

// A message in muted text inside a card; with a title and an action, the page's empty card.
class StatsEmptyCard final : public QWidget {
public:
    StatsEmptyCard(QString message, QWidget *parent = nullptr);
    [[nodiscard]] const QString &message() const { return m_message; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {480, heightForWidth(480)}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
};

} // namespace stats
