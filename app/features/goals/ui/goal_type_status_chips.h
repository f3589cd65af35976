#pragma once
// A goal's type and status as chips, the two pickers they open, and the small status dot of goal
// rows, in the words and colours every goal screen uses.

#include "app/models/goal.h"
#include "toolkit/async/lifetime.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace theme {
struct AppColors;
}

namespace goals {

// An optional glyph, the label in bold and a drop-down arrow: tinted (a light fill and border of
// the colour) or neutral (a border, muted ink). A button named by its label.
class GoalPropertyChip final : public QAbstractButton {
public:
    explicit GoalPropertyChip(QWidget *parent = nullptr);
    void setChip(char32_t icon, const QString &label, const QColor &color, bool neutral);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon = 0;
    QColor m_color;
    bool m_neutral = true;
};

// The goal's status name and chip colour: "Completed" once completed, whatever the status says.
[[nodiscard]] std::pair<QString, QColor> goalStatusNameAndColor(const models::Goal &goal, const theme::AppColors &colors);

// The anchored "Goal type" and "Status" lists beside `chip`; none when closed without a pick.
QCoro::Task<std::optional<QString>> pickGoalType(const models::Goal &goal, QWidget *chip);
QCoro::Task<std::optional<QString>> pickGoalStatus(const models::Goal &goal, QWidget *chip);

// The status chip (tinted) and the type chip (neutral); a pick goes to the callbacks.
class GoalTypeStatusChips final : public QWidget {
public:
    GoalTypeStatusChips(std::function<void(const QString &status)> onStatusPicked,
                        std::function<void(const QString &type)> onTypePicked, QWidget *parent = nullptr);
    ~GoalTypeStatusChips() override;

    void setGoal(const models::Goal &goal);
    [[nodiscard]] GoalPropertyChip *statusChip() const { return m_status; }
    [[nodiscard]] GoalPropertyChip *typeChip() const { return m_type; }

private:
    QCoro::Task<> pick(bool status);

    GoalPropertyChip *m_status;
    GoalPropertyChip *m_type;
    models::Goal m_goal;
    std::function<void(const QString &)> m_onStatusPicked;
    std::function<void(const QString &)> m_onTypePicked;
    toolkit::async::Lifetime m_lifetime; // last
};

// The small dot of a goal row's status.
struct GoalStatusDot {
    static constexpr qreal kDiameter = 8;
    static void paint(QPainter &painter, QPointF topLeft, const QString &status, const theme::AppColors &colors);
};

} // namespace goals
