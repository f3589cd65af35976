#pragma once
// The "Move to" picker: a search field over the Inbox, the areas with their projects and the
// projects of no area, each project with its count of open tasks. The arrows move the highlight
// (wrapping), typing highlights the best match, Enter or a click closes the surface with the
// place.

#include "app/components/pickers/state/picker_navigation.h"
#include "app/features/task_actions/state/move_targets.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QLabel;
class QPainter;

namespace overlay {
class AppSearchField;
class Surface;
}
namespace pickers {
class PickerRowList;
struct PickerRowState;
}

namespace task_actions {

class MoveToPicker final : public QWidget {
    Q_OBJECT
public:
    MoveToPicker(overlay::Surface *surface, toolkit::state::Container &container,
                 QWidget *parent = nullptr);

    [[nodiscard]] const QList<MoveEntry> &entries() const { return m_entries; }
    // The highlight among the options (headings not counted); -1 with no options.
    [[nodiscard]] int highlight() const;
    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }

    // The picker's closing value: a map of "area" and "project" (each absent for none).
    [[nodiscard]] static QVariant valueOf(const models::MoveDestination &destination);
    [[nodiscard]] static models::MoveDestination destinationOf(const QVariant &value);

    // The popover's room below its title: the list takes what the field leaves.
    QSize sizeHint() const override { return {320, 376}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void moveHighlight(int step);
    void choose(int optionIndex);
    void centreHighlight();
    void paintRow(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) const;
    [[nodiscard]] int rowOfOption(int optionIndex) const;
    [[nodiscard]] int optionCount() const;

    overlay::Surface *m_surface;
    overlay::AppSearchField *m_search = nullptr;
    pickers::PickerRowList *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QString m_query;
    QList<MoveEntry> m_entries;
    pickers::PickerListNavigation m_navigation;
    QList<models::AreaWithProjects> m_areas;
    QList<models::Project> m_standalone;
    int m_inboxCount = 0;
    models::CountsByKey m_counts;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_actions
