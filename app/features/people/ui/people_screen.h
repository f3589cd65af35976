#pragma once
// "/people": the active people, counted with thousands ("1 person", "1,234 people") whatever the
// search hides; a search over name, organization and e-mail, typed as it is (not trimmed); the
// order by organization (grouped under the organization's name, "No organization" last), by name
// or newest first ("people_sort"); and "Add person".

#include "app/features/people/ui/people_list_page.h"

namespace people {

class PeopleListScreen final : public PeopleListPage {
    Q_OBJECT
public:
    explicit PeopleListScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~PeopleListScreen() override;

protected:
    void refresh() override;

private:
    toolkit::state::AsyncValue<QList<PersonWithOrg>> m_state =
        toolkit::state::AsyncValue<QList<PersonWithOrg>>::loading();
    QList<PersonWithOrg> m_active;
    models::PeopleSortOption m_sort = models::PeopleSortOption::byOrganization;
    // The people and order the rows were last made of.
    QList<PersonWithOrg> m_listed;
    models::PeopleSortOption m_listedSort = models::PeopleSortOption::byOrganization;
    toolkit::state::Watch m_watch; // last
};

} // namespace people
