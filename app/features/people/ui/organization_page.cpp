/*
 * Shows one organization for editing: its name, website and notes, with tags, aliases, parent and
 * people below. A change of the organizations list runs refresh(), which picks the page's state
 * and hands a found record to the parts; the first record also fills the fields and becomes
 * m_baseline. Edits are found by comparing the fields with that baseline. They go out through
 * leave(), which closes the page only after a successful save, or detached when the page is hidden
 * or destroyed. Work that can finish after the page is gone checks a guard from m_lifetime, which
 * the destructor ends.
 */
#include "app/features/people/ui/organization_page.h"

#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/dates/ui/created_date_link.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/item_connections_footer.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/storage/list_units.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/links/links_module.h"
#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/state/people_mutations.h"
#include "app/features/people/state/people_units.h"
#include "app/features/people/ui/add_dialogs.h"
#include "app/features/people/ui/avatars.h"
#include "app/features/people/ui/item_page_exit.h"
#include "app/features/people/ui/organization_appearance.h"
#include "app/features/people/ui/organization_parent_section.h"
#include "app/features/people/ui/people_entry_actions.h"
#include "app/features/people/ui/people_list_view.h"
#include "app/features/people/ui/person_fields.h"
#include "app/features/tags/tags_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr int kOrgPageWidth = 720;
constexpr int kOrgPageInset = 16;
constexpr char32_t kOrgPageConnectionsGlyph = 0xF0664; // the graph's
constexpr char32_t kOrgPageMoreGlyph = 0xE402;         // more_horiz
// The three menu glyphs are handed over as QChar, a single UTF-16 unit, so they have to stay below
// 0x10000. The connections glyph does not fit in one and needs char32_t.
constexpr char16_t kOrgPageArchiveGlyph = 0xEE82;
constexpr char16_t kOrgPageUnarchiveGlyph = 0xEE83;
constexpr char16_t kOrgPageDeleteGlyph = 0xE1BB;
const theme::TextStyle kOrgPageNameStyle{24, 700, 0, 1.25, {}};
const theme::TextStyle kOrgPageWebsiteStyle{15, 400, 0, 1.35, {}};
const theme::TextStyle kOrgPageNotesStyle{15, 400, 0, 1.45, {}};

// The notes' filled box: the field lies see-through on it.
class OrganizationNotesBox final : public QWidget {
public:
    explicit OrganizationNotesBox(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::appColorsOf(this).backgroundSunken);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// Builds the whole page once, before it is known whether the organization exists. Parts that need
// only the id, such as the tags, the aliases and the favourite toggle, are bound to it here; those
// that need the record wait for showOrganization().
OrganizationDetailPage::OrganizationDetailPage(ts::Container &container, QString id, QWidget *parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)), m_watch(container)
{
    setObjectName(QStringLiteral("organizationPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The bar: Back, then the organization's own buttons while one is shown.
    auto *bar = new QWidget(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 12, 8);
    barRow->setSpacing(4);
    // Takes the same leave() as the router's back handler below, so both ways back save before the
    // page closes.
    auto *back = new structure::BackButton(
        {[this] { toolkit::async::runDetached(leave(), QStringLiteral("[OrganizationDetailPage] back")); }, std::nullopt},
        bar);
    barRow->addWidget(back);
    barRow->addStretch(1);
    // One holder for the favourite, connections and menu buttons, so that refresh() can hide them
    // together while no record is shown.
    m_actions = new QWidget(bar);
    auto *actionRow = new QHBoxLayout(m_actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    actionRow->addWidget(favorites::makeFavoriteToggle(m_container, m_id, models::FavoriteType::organization, m_actions));
    m_connections = new controls::GlyphButton(kOrgPageConnectionsGlyph, 20, QStringLiteral("View connections"), [this] {
        // page() is called at the click, so the action gets the texts and the edited flag of that
        // moment, not those of the page's construction.
        toolkit::async::runDetached(openOrganizationConnections(page()),
                                    QStringLiteral("[OrganizationDetailPage] connections"));
    }, m_actions);
    actionRow->addWidget(m_connections);
    m_more = new controls::GlyphButton(kOrgPageMoreGlyph, 20, QStringLiteral("More options"), [this] {
        toolkit::async::runDetached(showMenu(), QStringLiteral("[OrganizationDetailPage] menu"));
    }, m_actions);
    m_more->setObjectName(QStringLiteral("organizationMore"));
    actionRow->addWidget(m_more);
    barRow->addWidget(m_actions);
    outer->addWidget(bar);

    // The organization: one scrolling column at the page's width.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("organizationPageScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *frame = new structure::PageBodyFrame(m_container, scroll, {kOrgPageWidth, kOrgPageInset},
                                               nullptr);
    frame->setPageScroll(scroll);
    m_states = new ItemPageStates(QStringLiteral("this organization"), new OrganizationNotFoundView, frame, this);
    outer->addWidget(m_states, 1);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 16, 0, 32);
    column->setSpacing(12);
    const auto divider = [column, body] { column->addWidget(new structure::HairlineDivider(body)); };

    // The head: the tile beside the name above the website.
    auto *head = new QHBoxLayout;
    head->setContentsMargins(12, 0, 12, 0);
    head->setSpacing(16);
    m_avatar = new OrganizationAvatarView(m_container, AvatarForm::page, body);
    m_avatar->setObjectName(QStringLiteral("organizationPageAvatar"));
    m_avatar->setOnCustomize([this] {
        // The tile can outlive the record it showed: refresh() resets m_organization when the list
        // no longer has it, and the dereference below needs one.
        if (!m_organization)
            return;
        // The save runs after the dialog closes, by when this page may be gone. Its callback
        // therefore holds the guarded view and a copy of the id, and not the page itself.
        const ActionView view{&m_container, m_lifetime.guard()};
        const QString id = m_id;
        toolkit::async::runDetached(
            openCustomizeOrganizationDialog(this, m_container, *m_organization,
                                            [view, id](QString color, QString icon) {
                                                return saveOrganizationAppearance(view, id, std::move(color),
                                                                                  std::move(icon));
                                            }),
            QStringLiteral("[OrganizationDetailPage] customize"));
    });
    head->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *fields = new QVBoxLayout;
    fields->setSpacing(0);
    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("organizationNameField"));
    m_name->setPlaceholderText(QStringLiteral("Organization name"));
    m_name->setAccessibleName(QStringLiteral("Organization name"));
    m_name->setFrame(false);
    QFont nameFont = kOrgPageNameStyle.font();
    // Changes only the drawing: "acme labs" is shown as "Acme Labs", but text() still returns
    // "acme labs", and that is what is compared and saved.
    nameFont.setCapitalization(QFont::Capitalize);
    m_name->setFont(nameFont);
    makeSeeThrough(m_name);
    fields->addWidget(m_name);
    m_website = new QLineEdit(body);
    m_website->setObjectName(QStringLiteral("organizationWebsiteField"));
    m_website->setPlaceholderText(QStringLiteral("Add website…"));
    m_website->setAccessibleName(QStringLiteral("Website"));
    m_website->setFrame(false);
    m_website->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_website->setFont(kOrgPageWebsiteStyle.font());
    makeSeeThrough(m_website);
    fields->addWidget(m_website);
    head->addLayout(fields, 1);
    column->addLayout(head);
    divider();

    // The notes on their filled box.
    auto *notesBlock = new QVBoxLayout;
    notesBlock->setContentsMargins(12, 0, 12, 0);
    notesBlock->setSpacing(8);
    notesBlock->addWidget(new structure::SectionHeader({QStringLiteral("NOTES")}, {}, body));
    auto *box = new OrganizationNotesBox(body);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(10, 8, 10, 8);
    mention_text::MentionFieldSettings notes;
    notes.hint = QStringLiteral("Add notes about this organization…");
    notes.style = kOrgPageNotesStyle;
    notes.minLines = 3;
    notes.maxLines = 12;
    // The notes report typing through their settings, the two line edits through the connections
    // further down. A further editable field would need both a call to trackChanges() and a place
    // in texts(), or its edits would go unnoticed.
    notes.onChanged = [this](const QString &) { trackChanges(); };
    m_notes = mention_text::makeMentionField(m_container, std::move(notes), box);
    m_notes->setObjectName(QStringLiteral("organizationNotesField"));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    boxLayout->addWidget(m_notes);
    notesBlock->addWidget(box);
    column->addLayout(notesBlock);
    divider();

    column->addWidget(
        tags::makeItemTagsRow(m_container, models::TaggableEntityType::organization, m_id, QMargins(12, 0, 12, 0), body));
    divider();
    m_aliases = new links::AliasesSection(m_container, QStringLiteral("organization"), m_id, body);
    auto *aliasesRow = new QHBoxLayout;
    aliasesRow->setContentsMargins(12, 0, 12, 0);
    aliasesRow->addWidget(m_aliases);
    column->addLayout(aliasesRow);
    divider();

    m_parentSection = new OrganizationParentSection(m_container, m_lifetime.guard(), body);
    m_parentSection->setContentsMargins(12, 0, 12, 0);
    column->addWidget(m_parentSection);
    divider();

    // The people, painted, at their full height in the page's scroll.
    auto *peopleBlock = new QVBoxLayout;
    peopleBlock->setContentsMargins(12, 0, 12, 0);
    peopleBlock->setSpacing(4);
    m_peopleHeader = new structure::SectionHeader({QStringLiteral("PEOPLE")}, {}, body);
    peopleBlock->addWidget(m_peopleHeader);
    m_people = new PeopleListView(m_container, body);
    m_people->setObjectName(QStringLiteral("organizationPeopleList"));
    m_people->setAccessibleName(QStringLiteral("People"));
    m_people->setFitsContent(true);
    m_people->setFrameShape(QFrame::NoFrame);
    m_people->viewport()->setAutoFillBackground(false);
    // Makes a new view for each action with the page's guard in it, so an action still running
    // when the page goes can tell that it has.
    const auto view = [this] { return ActionView{&m_container, m_lifetime.guard()}; };
    m_people->onActivate = [this](const PeopleListRow &row) { openPersonPage(m_container, row.person.id); };
    m_people->onMenu = [this, view](const PeopleListRow &row, QRectF anchor, bool atRow) {
        toolkit::async::runDetached(
            showPersonRowMenu(view(), atRow ? MenuAnchor::atRow(this, anchor) : MenuAnchor{this, anchor, false},
                              row.person),
            QStringLiteral("[OrganizationDetailPage] person menu"));
    };
    m_people->onDelete = [view](const PeopleListRow &row) {
        toolkit::async::runDetached(deletePersonFromRow(view(), row.person),
                                    QStringLiteral("[OrganizationDetailPage] person delete"));
    };
    peopleBlock->addWidget(m_people);
    m_noPeople = new theme::TextLabel(QStringLiteral("No people yet"),
                                      theme::TextStyle{14, 400, 0, 1.4, theme::appColorsOf(this).textMuted}, body);
    m_noPeople->setObjectName(QStringLiteral("organizationNoPeople"));
    m_noPeople->setContentsMargins(0, 8, 0, 8);
    peopleBlock->addWidget(m_noPeople);
    // The callback reads m_addPerson through the page at the tap. Capturing the pointer itself
    // would copy it before the new row has been assigned to it.
    m_addPerson = new AddPersonRow([this] {
        toolkit::async::runDetached(addPersonToOrganization(m_addPerson, m_container, m_lifetime.guard(), m_id),
                                    QStringLiteral("[OrganizationDetailPage] add person"));
    }, body);
    m_addPerson->setObjectName(QStringLiteral("organizationAddPerson"));
    peopleBlock->addWidget(m_addPerson);
    auto *addNote = new add_buttons::AddNoteButton(m_container, std::nullopt, body);
    addNote->setObjectName(QStringLiteral("organizationAddNote"));
    peopleBlock->addWidget(addNote);
    column->addLayout(peopleBlock);

    // Stays empty until the first record arrives, as the date is part of the record;
    // showOrganization() fills it.
    m_createdSlot = new QVBoxLayout;
    m_createdSlot->setContentsMargins(12, 0, 0, 0);
    column->addLayout(m_createdSlot);
    column->addStretch(1);
    column->addWidget(new structure::ItemConnectionsFooter(QStringLiteral("organization"), m_id, body));
    // Handed over once the body has its layout and content, the order QScrollArea asks for.
    scroll->setWidget(body);

    // textChanged is also emitted for setText(), unlike textEdited, so filling the fields from the
    // record ends up in trackChanges() too; m_filling keeps it quiet there.
    connect(m_name, &QLineEdit::textChanged, this, [this] { trackChanges(); });
    connect(m_website, &QLineEdit::textChanged, this, [this] { trackChanges(); });

    // Back from the router (the system back, Alt+Left, the mouse's back button) saves first.
    toolkit::router::setBackHandler(this, [this] {
        // Without a record there is nothing to save, so the step back is reported as not handled.
        // Otherwise it is claimed at once, although leave() closes the page only later, when the
        // save has succeeded.
        if (!m_organization)
            return false;
        toolkit::async::runDetached(leave(), QStringLiteral("[OrganizationDetailPage] back"));
        return true;
    });
    // The watches are set up after all the widgets, because their callbacks write to them.
    m_watch.on(storage::organizationsProvider, [this](const auto &) { refresh(); });
    m_watch.on(peopleByOrgProvider(m_id), [this](const QList<PersonWithOrg> &people) {
        m_people->setRows(organizationPeopleRows(people));
        m_people->setVisible(!people.isEmpty());
        m_noPeople->setVisible(people.isEmpty());
        // Starts from a header without a count, so the number disappears when the last person
        // goes: three people give 3, an empty list gives no number and not 0.
        structure::SectionHeader::Inputs header{QStringLiteral("PEOPLE")};
        if (!people.isEmpty())
            header.count = int(people.size());
        m_peopleHeader->setInputs(header);
    });
}

// The order matters: the edits are sent while the fields can still be read, and only then is the
// lifetime ended, after which the callbacks given out by page() do nothing.
OrganizationDetailPage::~OrganizationDetailPage()
{
    saveOnTheWayOut();
    m_lifetime.end();
}

// Takes the fields as they stand, with nothing trimmed, so even an added space differs from the
// baseline.
OrganizationTexts OrganizationDetailPage::texts() const
{
    return OrganizationTexts{m_name->text(), m_website->text(), m_notes->text()};
}

// Takes a snapshot for one action: texts, id and edited flag are copied at the call and do not
// follow later typing, so each action asks for a new one. The two callbacks lead back into the
// page and check the guard first, as they may be called after it is gone.
OrganizationPage OrganizationDetailPage::page()
{
    OrganizationPage page;
    page.container = &m_container;
    page.shown = m_lifetime.guard();
    page.editing = m_dirty;
    page.id = m_id;
    page.texts = texts();
    const OrganizationTexts sent = page.texts;
    // Example: the baseline is "Acme", "Acme 2" is sent and the user has typed "Acme 23" when the
    // answer comes. The baseline becomes "Acme 2" and m_dirty stays true. The texts passed in are
    // ignored, because any difference between them and the fields would count as an edit nobody
    // made.
    page.saved = [this, alive = m_lifetime.guard(), sent](const OrganizationTexts &) {
        if (!alive)
            return;
        // The fields as they were sent become the baseline; typing meanwhile stays an edit.
        m_baseline = sent;
        trackChanges();
    };
    page.leave = [this, alive = m_lifetime.guard()] {
        if (alive)
            close();
    };
    return page;
}

// m_dirty is worked out anew each time and not just switched on, so typing a letter and deleting
// it again leaves nothing to save. Before the first fill there is no baseline and nothing counts
// as an edit.
void OrganizationDetailPage::trackChanges()
{
    if (m_filling || !m_baseline)
        return;
    m_dirty = texts() != *m_baseline;
}

// Closes at once when no record is shown. Otherwise the save is awaited, and if it reports false
// the page stays open with the typed texts in place.
QCoro::Task<> OrganizationDetailPage::leave()
{
    // Taken before the await, since the page can be destroyed while the save runs; afterwards no
    // member may be touched unless the guard still holds.
    const auto alive = m_lifetime.guard();
    if (!m_organization) {
        close();
        co_return;
    }
    QCoro::Task<bool> saving = saveOrganizationEdits(page());
    const bool saved = co_await std::move(saving);
    if (alive && saved)
        close();
}

QCoro::Task<> OrganizationDetailPage::showMenu()
{
    if (!m_organization)
        co_return;
    // A copy, because a change of the list can replace or reset m_organization while the menu is
    // open. The action then works on the same record that decided between "Archive" and
    // "Unarchive".
    const Organization organization = *m_organization;
    const bool archived = organization.archivedAt.has_value();
    const QList<overlay::MenuOption> options{
        {QStringLiteral("archive"), QChar(archived ? kOrgPageUnarchiveGlyph : kOrgPageArchiveGlyph),
         archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"), false, std::nullopt},
        {QStringLiteral("delete"), QChar(kOrgPageDeleteGlyph), QStringLiteral("Delete"), true, std::nullopt},
    };
    // In global coordinates, taken from the button itself, so the menu opens at it wherever the
    // window stands.
    const QRectF anchor(m_more->mapToGlobal(QPointF(0, 0)), QSizeF(m_more->size()));
    const auto alive = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> picking = overlay::showAnchoredMenu(anchor, this, options);
    const std::optional<QString> picked = co_await std::move(picking);
    // Either the menu was dismissed or the page went away under it; the calls below use members
    // and need the page alive.
    if (!picked || !alive)
        co_return;
    if (*picked == QLatin1String("archive")) {
        // page() is built after the menu has closed, so it includes whatever changed in the fields
        // in the meantime.
        QCoro::Task<> toggling = toggleOrganizationArchived(page(), organization);
        co_await std::move(toggling);
    } else if (*picked == QLatin1String("delete")) {
        QCoro::Task<> deleting = deleteOrganizationFromPage(page(), organization);
        co_await std::move(deleting);
    }
}

void OrganizationDetailPage::hideEvent(QHideEvent *event)
{
    // Covered by another page, or its window hidden to the tray: the edits go now.
    saveOnTheWayOut();
    QWidget::hideEvent(event);
}

// Starts a save that nobody waits for and that does not close the page. It can be called several
// times for one page, on each hide and once more on destruction.
void OrganizationDetailPage::saveOnTheWayOut()
{
    // Example: hiding the page sends "Acme 2"; if it is destroyed before the answer has cleared
    // m_dirty, the texts equal those already sent and nothing goes out twice. Had they become
    // "Acme 3" in between, they would be sent as well. The container is asked last, only when
    // there is something to send.
    if (!m_dirty || !m_organization || m_sentOnTheWayOut == texts() || !maySaveOnTheWayOut(m_container))
        return;
    OrganizationPage sending = page();
    // The mutations' guard: a failure still shows on the window's toasts once the page is gone.
    sending.shown = m_container.notifier(organizationMutationsProvider).lifetime();
    // The page is already being left, so this save must not navigate. The saved callback stays: a
    // page that was merely hidden still gets its new baseline, and for a destroyed one the guard
    // stops it.
    sending.leave = {};
    // Noted before the next statement moves the snapshot away, and before any answer, so that a
    // second call meanwhile finds it.
    m_sentOnTheWayOut = sending.texts;
    toolkit::async::runDetached(saveOrganizationEdits(std::move(sending)),
                                QStringLiteral("[OrganizationDetailPage] save on the way out"));
}

void OrganizationDetailPage::close()
{
    toolkit::router::popOrGo(this, QStringLiteral("/organizations"));
}

// When the record is not available, m_organization is reset, which turns off the menu, customising
// and both ways of saving. The fields and the baseline are left alone, so if the record comes
// back, typed edits are still there and are still measured against the same baseline.
void OrganizationDetailPage::refresh()
{
    // The reload needs nothing but the container, so the callback holds that pointer and not the
    // page.
    ts::Container *held = &m_container;
    const std::optional<Organization> found = m_states->show(m_container, m_container.read(storage::organizationsProvider), m_id,
                                                   [held] { held->invalidate(storage::organizationsProvider); });
    if (found) {
        showOrganization(*found);
        return;
    }
    m_organization.reset();
    m_actions->setVisible(false);
}

// Called again with each new state of the record. The tile and the parent section take it every
// time, while the fields and the date link are set up by the first one only.
void OrganizationDetailPage::showOrganization(const Organization &organization)
{
    m_organization = organization;
    m_actions->setVisible(true);
    m_avatar->setOrganization(organization);
    m_parentSection->setOrganization(organization);
    fillOnce(organization);
    // Without this check, each change of the list would add another link to the slot.
    if (!m_created) {
        m_created = new dates::CreatedDateLink(organization.createdAt, m_states->content());
        m_createdSlot->addWidget(m_created, 0, Qt::AlignLeft);
    }
}

void OrganizationDetailPage::fillOnce(const Organization &organization)
{
    // Filled the first time only: a change made elsewhere never reaches open fields.
    if (m_baseline)
        return;
    // Has to be set before the first setText(): the name reports its change while the website and
    // the notes are still unfilled, and trackChanges() would compare that half-filled state with
    // the full baseline.
    m_filling = true;
    // A missing website or missing notes become empty text, which is what an untouched empty field
    // returns, so the comparison finds no edit.
    m_baseline = OrganizationTexts{organization.name, organization.domain.value_or(QString()),
                                   organization.notes.value_or(QString())};
    m_name->setText(m_baseline->name);
    // setText() leaves the cursor at the end, which would scroll a long name to its tail; at 0 its
    // beginning shows.
    m_name->setCursorPosition(0);
    m_website->setText(m_baseline->domain);
    m_website->setCursorPosition(0);
    m_notes->setText(m_baseline->notes);
    m_filling = false;
}

} // namespace people
