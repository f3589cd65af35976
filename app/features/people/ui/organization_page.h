#pragma once
// "/organizations/:id": one organization, archived ones too. While the list loads, four
// placeholder rows; a failed load, its error with a reload; an organization whose delete from
// here is in flight, nothing; one not in the list, "Organization not found". Otherwise the bar
// (Back, the star, "View connections", "More options") over one column: the avatar (which
// opens "Customize organization" while it shows no logo), the name and website, the notes, the
// tags, the aliases, the parent and sub-organizations, the people with "Add person", "Add note",
// the creation day and the connections. The three fields are filled once, when the organization
// first arrives; the page is edited while one differs from what it was filled with or last
// saved. Back saves first and leaves only when the save went through; a page that goes another
// way (or whose window hides) while edited sends its edits all the same.

#include "app/features/people/ui/item_page_states.h"
#include "app/features/people/ui/people_actions.h"
#include "app/models/organization.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace controls {
class GlyphButton;
}
namespace links {
class AliasesSection;
}
namespace mention_text {
class MentionField;
}
namespace theme {
class TextLabel;
}
namespace structure {
class SectionHeader;
}

namespace people {

class AddPersonRow;
class OrganizationAvatarView;
class OrganizationParentSection;
class PeopleListView;

class OrganizationDetailPage final : public QWidget {
    Q_OBJECT
public:
    using Shown = ItemPageStates::Shown;

    OrganizationDetailPage(toolkit::state::Container &container, QString id, QWidget *parent = nullptr);
    ~OrganizationDetailPage() override;

    [[nodiscard]] Shown shown() const { return m_states->shown(); }
    [[nodiscard]] const QString &organizationId() const { return m_id; }
    // Some field differs from what it was filled with or last saved.
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QLineEdit *websiteField() const { return m_website; }
    [[nodiscard]] mention_text::MentionField *notesField() const { return m_notes; }
    [[nodiscard]] controls::GlyphButton *moreButton() const { return m_more; }
    [[nodiscard]] controls::GlyphButton *connectionsButton() const { return m_connections; }
    [[nodiscard]] OrganizationAvatarView *avatar() const { return m_avatar; }
    [[nodiscard]] OrganizationParentSection *parentSection() const { return m_parentSection; }
    [[nodiscard]] PeopleListView *peopleList() const { return m_people; }
    [[nodiscard]] theme::TextLabel *noPeopleText() const { return m_noPeople; }
    [[nodiscard]] structure::SectionHeader *peopleHeader() const { return m_peopleHeader; }
    [[nodiscard]] AddPersonRow *addPersonRow() const { return m_addPerson; }
    [[nodiscard]] links::AliasesSection *aliases() const { return m_aliases; }
    [[nodiscard]] toolkit::async::Lifetime::Guard lifetime() const { return m_lifetime.guard(); }

    // Back, as the bar's arrow and the router's Back run it: with an organization shown, saves
    // and then leaves only when the save went through; without one, leaves at once.
    QCoro::Task<> leave();
    // "Archive"/"Unarchive" and "Delete" under the bar's button.
    QCoro::Task<> showMenu();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void showOrganization(const Organization &organization);
    void fillOnce(const Organization &organization);
    void trackChanges();
    [[nodiscard]] OrganizationTexts texts() const;
    // What the actions are given of the page: its edit flag and texts, and its way out.
    [[nodiscard]] OrganizationPage page();
    // Edits of a page that goes without Back, sent through the mutations, which outlive it.
    void saveOnTheWayOut();
    void close();

    toolkit::state::Container &m_container;
    QString m_id;
    std::optional<Organization> m_organization;
    bool m_dirty = false;
    bool m_filling = false;
    std::optional<OrganizationTexts> m_baseline;
    // What the last save on the way out sent, so that the page's end does not send it twice.
    std::optional<OrganizationTexts> m_sentOnTheWayOut;
    ItemPageStates *m_states = nullptr;
    QWidget *m_actions = nullptr;
    controls::GlyphButton *m_connections = nullptr;
    controls::GlyphButton *m_more = nullptr;
    OrganizationAvatarView *m_avatar = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_website = nullptr;
    mention_text::MentionField *m_notes = nullptr;
    links::AliasesSection *m_aliases = nullptr;
    OrganizationParentSection *m_parentSection = nullptr;
    structure::SectionHeader *m_peopleHeader = nullptr;
    PeopleListView *m_people = nullptr;
    theme::TextLabel *m_noPeople = nullptr;
    AddPersonRow *m_addPerson = nullptr;
    QVBoxLayout *m_createdSlot = nullptr;
    QWidget *m_created = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace people
