#pragma once
// "Select Organization", wherever a person's organization is chosen: a search over the active
// organizations' names and websites, "No organization", and the organizations in the order of the
// list, the current one checked. It closes with an organization's id, with "" for "No
// organization", or with nothing when it is closed otherwise; it sends nothing itself.

#include "app/models/organization.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace interaction {
class Pressable;
}
namespace overlay {
class AppSearchField;
class Surface;
}
namespace pickers {
class PickerRowList;
}
namespace theme {
class TextLabel;
}

namespace people {

inline constexpr int kPickerWidth = 400;
inline constexpr int kPickerHeight = 500;

class OrganizationPicker final : public QWidget {
    Q_OBJECT
public:
    OrganizationPicker(toolkit::state::Container &container, std::optional<QString> currentId,
                       overlay::Surface &surface, QWidget *parent = nullptr);
    ~OrganizationPicker() override;

    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    [[nodiscard]] interaction::Pressable *noOrganizationRow() const { return m_none; }
    [[nodiscard]] theme::TextLabel *emptyText() const { return m_empty; }
    [[nodiscard]] const QList<models::Organization> &shown() const { return m_shown; }
    [[nodiscard]] bool isNoOrganizationChecked() const { return !m_current; }
    // The row of the current organization, or -1.
    [[nodiscard]] int checkedRow() const;

    void setQuery(const QString &text);

private:
    void rebuild();
    void paintRow(QPainter &painter, const QRectF &rect, int row, bool highlighted) const;

    overlay::Surface &m_surface;
    std::optional<QString> m_current;
    QString m_query;
    QList<models::Organization> m_active;
    QList<models::Organization> m_shown;
    overlay::AppSearchField *m_search = nullptr;
    interaction::Pressable *m_none = nullptr;
    pickers::PickerRowList *m_list = nullptr;
    theme::TextLabel *m_empty = nullptr;
    toolkit::state::Watch m_watch; // last
};

// Shows the picker; what it closed with (see above).
QCoro::Task<std::optional<QString>> showOrganizationPicker(QWidget *context, toolkit::state::Container &container,
                                                           std::optional<QString> currentId);

} // namespace people
