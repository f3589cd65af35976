#pragma once
// "/settings/archived-people" and "/settings/archived-organizations": the archived people or
// organizations, latest archived first, each a painted card with its initials, its name and its
// organization (or website), "Unarchive" and "Delete". Unarchive restores it ("Restored " and the
// name); Delete asks first ("Delete person?", or for an organization, after the check that it
// has no active people, "Delete organization?") and deletes it for good.

#include "app/models/organization.h"
#include "app/models/person.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

class QStackedWidget;

namespace pickers {
class PickerRowList;
}
namespace structure {
class PageHeader;
}

namespace people {

inline constexpr char32_t kArchivedPersonGlyph = 0xE7FD;       // person
inline constexpr char32_t kArchivedOrganizationGlyph = 0xEF0B; // business

class PeopleArchivePage final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { people, organizations };
    enum class Button { none, unarchive, remove };

    PeopleArchivePage(toolkit::state::Container &container, Kind kind, QWidget *parent = nullptr);
    ~PeopleArchivePage() override;

    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] QWidget *empty() const { return m_empty; }
    [[nodiscard]] QStringList shownNames() const;
    // Viewport coordinates of a row's button.
    [[nodiscard]] QRect buttonRect(int row, Button button) const;

    QCoro::Task<> unarchive(int row);
    QCoro::Task<> remove(int row);

private:
    struct Entry {
        QString id;
        QString title;
        QString subtitle;
        QString initials;
    };
    void show(QList<Entry> entries);
    void paintRow(QPainter &painter, const QRectF &rect, int row, bool hovered) const;
    [[nodiscard]] Button buttonAt(QRectF row, QPointF inRow) const;

    toolkit::state::Container &m_container;
    Kind m_kind;
    QList<Entry> m_entries;
    QList<models::Organization> m_organizations;
    QList<models::PersonWithOrg> m_people;
    structure::PageHeader *m_header = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_empty = nullptr;
    pickers::PickerRowList *m_list = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace people
