#pragma once
// "/people/:id": one person, archived ones too. While the list loads, four placeholder rows; a
// failed load, its error with a reload; a person whose delete from here is in flight, nothing; a
// person not in the list, "Person not found". Otherwise the bar (Back, the star, "View
// connections", "More options") over one column: the avatar with the initials, the name, the
// organization chip, the e-mail, phone and role rows, the tags, the notes, the aliases, the
// creation day and the connections. The fields follow the record until the user types; Back saves first and leaves
// only when the save went through; a page that goes another way (or whose window hides) while
// typed into sends its edits all the same.

#include "app/features/people/ui/item_page_states.h"
#include "app/features/people/ui/people_actions.h"
#include "app/models/person.h"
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

namespace people {

class ContactFieldRow;
class PersonOrganizationChip;

class PersonDetailPage final : public QWidget {
    Q_OBJECT
public:
    using Shown = ItemPageStates::Shown;

    PersonDetailPage(toolkit::state::Container &container, QString id, QWidget *parent = nullptr);
    ~PersonDetailPage() override;

    [[nodiscard]] Shown shown() const { return m_states->shown(); }
    [[nodiscard]] const QString &personId() const { return m_id; }
    // The user typed into a field since the last fill or save.
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] ContactFieldRow *emailRow() const { return m_email; }
    [[nodiscard]] ContactFieldRow *phoneRow() const { return m_phone; }
    [[nodiscard]] ContactFieldRow *roleRow() const { return m_role; }
    [[nodiscard]] PersonOrganizationChip *organizationChip() const { return m_chip; }
    [[nodiscard]] controls::GlyphButton *moreButton() const { return m_more; }
    [[nodiscard]] QWidget *avatar() const { return m_avatar; }
    // Alive while the page stands: what its detached work checks after each wait.
    [[nodiscard]] toolkit::async::Lifetime::Guard lifetime() const { return m_lifetime.guard(); }
    [[nodiscard]] mention_text::MentionField *notesField() const { return m_notes; }
    [[nodiscard]] links::AliasesSection *aliases() const { return m_aliases; }

    // Back, as the bar's arrow and the router's Back run it: with a person shown, saves and then
    // leaves only when the save went through; without one, leaves at once.
    QCoro::Task<> leave();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void showPerson(const models::PersonWithOrg &person);
    void fill(const models::PersonWithOrg &person);
    // What the actions are given of the page: its edit flag and texts, and its way out.
    [[nodiscard]] PersonPage page();
    void edited();
    // Edits of a page that goes without Back, sent through the mutations, which outlive it.
    void saveOnTheWayOut();
    void close();

    toolkit::state::Container &m_container;
    QString m_id;
    std::optional<models::PersonWithOrg> m_person;
    bool m_dirty = false;
    // What the last save on the way out sent, so that the page's end does not send it twice.
    std::optional<PersonTexts> m_sentOnTheWayOut;
    QVBoxLayout *m_column = nullptr;
    ItemPageStates *m_states = nullptr;
    QWidget *m_actions = nullptr;
    QWidget *m_star = nullptr;
    controls::GlyphButton *m_connections = nullptr;
    controls::GlyphButton *m_more = nullptr;
    QWidget *m_avatar = nullptr;
    QLineEdit *m_name = nullptr;
    PersonOrganizationChip *m_chip = nullptr;
    ContactFieldRow *m_email = nullptr;
    ContactFieldRow *m_phone = nullptr;
    ContactFieldRow *m_role = nullptr;
    QWidget *m_tags = nullptr;
    mention_text::MentionField *m_notes = nullptr;
    bool m_fillingNotes = false;
    links::AliasesSection *m_aliases = nullptr;
    QVBoxLayout *m_createdSlot = nullptr;
    QWidget *m_created = nullptr;
    QWidget *m_footer = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace people
