#pragma once
// "Add Existing Person", from an organization page's "Add person": the active people not in the
// organization, narrowed by a search over names and e-mails, each with its initial on a coral
// circle and its e-mail (or organization) below. It closes with the person picked, or with
// nothing when it is closed otherwise; it sends nothing itself.

#include "app/models/person.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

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

// The circle's colour.
inline constexpr QRgb kCandidateColor = 0xE2725B;

class AddExistingPersonPicker final : public QWidget {
    Q_OBJECT
public:
    AddExistingPersonPicker(toolkit::state::Container &container, QString organizationId, overlay::Surface &surface,
                            QWidget *parent = nullptr);
    ~AddExistingPersonPicker() override;

    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    [[nodiscard]] theme::TextLabel *emptyText() const { return m_empty; }
    [[nodiscard]] const QList<models::PersonWithOrg> &shown() const { return m_shown; }

    void setQuery(const QString &text);

private:
    void rebuild();
    void paintRow(QPainter &painter, const QRectF &rect, int row, bool highlighted) const;

    overlay::Surface &m_surface;
    QString m_organizationId;
    QString m_query;
    QList<models::PersonWithOrg> m_active;
    QList<models::PersonWithOrg> m_shown;
    overlay::AppSearchField *m_search = nullptr;
    pickers::PickerRowList *m_list = nullptr;
    theme::TextLabel *m_empty = nullptr;
    toolkit::state::Watch m_watch; // last
};

// Shows the picker; the person picked, none when closed without one.
QCoro::Task<std::optional<models::PersonWithOrg>> showAddExistingPersonPicker(QWidget *context,
                                                                              toolkit::state::Container &container,
                                                                              QString organizationId);

} // namespace people
