#pragma once
// How far a goal has come on its page: the progress card (its value, bar, percent and the Update
// button), and the progress log with its chart. Both are painted from what they are given; the
// log is one widget however long it is.

#include "app/models/goal.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace goals {

// The small capitals over a section ("PROGRESS LOG", "SUB-GOALS", "TASKS").
QWidget *goalSectionTitle(const QString &text, QWidget *parent = nullptr);

// Values oldest first against `scale`: the area under the line at 10 %, the line 2.5 px wide and
// a 3.5 px dot at the end; nothing under 2 values.
void paintGoalProgressChart(QPainter &painter, const QRectF &rect, const QList<double> &values,
                            double scale, const QColor &color);

class GoalProgressCard final : public QWidget {
public:
    explicit GoalProgressCard(std::function<void()> onUpdate, QWidget *parent = nullptr);

    void setGoal(const models::Goal &goal);
    [[nodiscard]] QString largeText() const { return m_large; }
    [[nodiscard]] QString smallText() const { return m_small; }
    [[nodiscard]] QString percentText() const;
    [[nodiscard]] QPushButton *updateButton() const { return m_update; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    models::Goal m_goal;
    QString m_large;
    QString m_small;
    int m_percent = 0;
    double m_fraction = 0;
    QPushButton *m_update = nullptr;
};

// "PROGRESS LOG" and its card: the chart over two or more entries, then a row per entry, newest
// first, with a divider before each row but a first one that has no chart above it.
class GoalProgressLog final : public QWidget {
public:
    explicit GoalProgressLog(QWidget *parent = nullptr);

    void setEntries(const models::Goal &goal, QList<models::GoalProgressEntry> entries);
    [[nodiscard]] bool drawsChart() const { return m_sorted.size() >= 2; }
    // The rows' texts, newest first: value, note, day.
    [[nodiscard]] QList<QStringList> rowTexts() const;
    [[nodiscard]] int dividerCount() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int rowHeight(const models::GoalProgressEntry &entry) const;

    models::Goal m_goal;
    QList<models::GoalProgressEntry> m_sorted; // oldest first
    QList<double> m_values;
    double m_scale = 1;
    int m_height = 0;
};

} // namespace goals
