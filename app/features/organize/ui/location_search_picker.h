#pragma once
// The "Location" picker: a search field over the Inbox, the areas, their projects and
// sub-projects; the current location is highlighted (and centred) on the first build, the
// arrows move the highlight with wrap-around and Enter or a click chooses.

#include "app/components/pickers/state/picker_navigation.h"
#include "app/features/organize/state/location_options.h"
#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace overlay {
class AppSearchField;
}
namespace pickers {
class PickerRowList;
}

namespace organize {

class LocationSearchPicker final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QString> currentAreaId;
        std::optional<QString> currentProjectId;
        std::function<void(const models::MoveDestination &)> onChosen;
    };

    LocationSearchPicker(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~LocationSearchPicker() override;

    [[nodiscard]] const QList<LocationOption> &rows() const { return m_rows; }
    [[nodiscard]] int highlightedIndex() const { return m_navigation.highlightedIndex(); }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    // "Could not load locations", "No matches found", or empty while rows or the skeleton show.
    [[nodiscard]] QString bodyText() const;

    void moveHighlight(int delta);
    void chooseHighlighted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void choose(int row);
    void paintRow(QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) const;

    Inputs m_inputs;
    QString m_query;
    bool m_built = false; // rows were built once
    QList<LocationOption> m_rows;
    pickers::PickerListNavigation m_navigation{false};
    toolkit::state::AsyncValue<QList<models::AreaWithProjects>> m_areas =
        toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::loading();
    QString m_bodyText;
    overlay::AppSearchField *m_search = nullptr;
    pickers::PickerRowList *m_list = nullptr;
    QWidget *m_skeleton = nullptr;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace organize
