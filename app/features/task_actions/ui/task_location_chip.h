#pragma once
// Where a task lives, in two forms. The row's chip (a painted pill tinted with the place's
// colour, at most 140 px wide, 100 on a compact window) opens the place when tapped; a painted
// row draws it with paintTaskLocationChip. The detail's tile shows the caption "Location" over
// the place's name and reacts only when given a tap callback.

#include "app/features/task_actions/state/task_location.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/state/palette.h"
#include "toolkit/state/watch.h"

class QPainter;

namespace task_actions {

// The chip's size for a place, its width limited to `maxWidth`.
[[nodiscard]] QSizeF taskLocationChipSize(const TaskPlace &place, qreal maxWidth);
void paintTaskLocationChip(QPainter &painter, const QRectF &rect, const TaskPlace &place,
                           const theme::AppColors &colors, bool hovered);
// 140 px, or 100 on a window narrower than 600 px.
[[nodiscard]] qreal taskLocationChipMaxWidth(const QWidget *context);

class TaskLocationChip final : public interaction::Pressable {
public:
    // With `watchPlaces` false the chip shows the places it is given (samples, renders).
    TaskLocationChip(toolkit::state::Container &container, std::optional<QString> projectId,
                     std::optional<QString> areaId, QWidget *parent = nullptr, bool watchPlaces = true);

    void showPlaces(QList<models::Project> projects, QList<models::AreaWithProjects> areas);
    [[nodiscard]] const TaskPlace &place() const { return m_place; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshPlace();

    toolkit::state::Container &m_container;
    std::optional<QString> m_projectId;
    std::optional<QString> m_areaId;
    QList<models::Project> m_projects;
    QList<models::AreaWithProjects> m_areas;
    TaskPlace m_place;
    toolkit::state::Watch m_watch; // last
};

class TaskLocationTile final : public interaction::Pressable {
public:
    TaskLocationTile(toolkit::state::Container &container, models::Task task, QColor fallback,
                     std::function<void()> onTap = {}, QWidget *parent = nullptr,
                     bool watchPlaces = true);

    void setTask(models::Task task);
    void showPlaces(QList<models::Project> projects, QList<models::AreaWithProjects> areas);
    [[nodiscard]] const TaskPlace &place() const { return m_place; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void recompute();

    models::Task m_task;
    QColor m_fallback;
    QList<models::Project> m_projects;
    QList<models::AreaWithProjects> m_areas;
    TaskPlace m_place;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_actions
