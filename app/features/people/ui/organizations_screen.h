#pragma once
// "/organizations": the active organizations, "1 organization" or "N organizations" counting all
// of them also while a search hides some; a search over name and website; the order by name or
// newest first ("org_sort"); "Add organization"; and the rows flat, or, when no search is typed
// and some organization names a parent, as the tree whose rows drag onto each other to take a
// new parent, or onto the zone at its top to lose theirs.

#include "app/features/people/ui/people_list_page.h"

namespace people {

class OrganizationsScreen final : public PeopleListPage {
    Q_OBJECT
public:
    explicit OrganizationsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~OrganizationsScreen() override;

    [[nodiscard]] OrganizationsForm form() const { return m_form; }

protected:
    void refresh() override;

private:
    toolkit::state::AsyncValue<QList<Organization>> m_state =
        toolkit::state::AsyncValue<QList<Organization>>::loading();
    QList<Organization> m_active;
    models::CountsByKey m_counts;
    models::OrgSortOption m_sort = models::OrgSortOption::alphabetical;
    OrganizationsForm m_form = OrganizationsForm::flat;
    toolkit::state::Watch m_watch; // last
};

} // namespace people
