/*
 * Shows one person from the shared people list and sends the user's edits back through the
 * mutations. The constructor builds all the widgets once; after that each change of the list runs
 * refresh, which either hands the record to showPerson or hides the bar's actions. The first edit
 * sets m_dirty, and from then on the fields are not filled from the record until a save succeeds.
 * Edits go out by two paths: leave waits for the result and closes only on success, while
 * saveOnTheWayOut sends them without waiting when the page is hidden or destroyed. Work that
 * outlives a call carries a guard of m_lifetime and checks it before touching the page.
 */
#include "app/features/people/ui/person_page.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/dates/ui/created_date_link.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/structure/ui/item_connections_footer.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/storage/list_units.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/links/links_module.h"
#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/state/people_mutations.h"
#include "app/features/people/ui/item_page_exit.h"
#include "app/features/people/ui/item_page_states.h"
#include "app/features/people/ui/people_actions.h"
#include "app/features/people/ui/people_entry_actions.h"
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

constexpr int kPersonPagePageWidth = 720;
constexpr int kPersonPagePageInset = 16;
constexpr char32_t kPersonPagePersonGlyph = 0xF006C;      // person
constexpr char32_t kPersonPageConnectionsGlyph = 0xF0664; // the graph's
constexpr char32_t kPersonPageMoreGlyph = 0xE402;         // more_horiz
constexpr char32_t kPersonPageMailGlyph = 0xF89B;         // mail_outline
constexpr char32_t kPersonPagePhoneGlyph = 0xF290;        // phone
constexpr char32_t kPersonPageRoleGlyph = 0xE6F4;         // work
constexpr int kPersonPageAvatarSide = 96;
const theme::TextStyle kPersonPageNameStyle{26, 700, 0, 1.25, {}};
const theme::TextStyle kPersonPageInitialsStyle{34, 800, 0, 1.2, {}};
// As the aliases' title below it.
const theme::TextStyle kPersonPageSectionStyle{14, 500, 0, 1.3, {}};

// The page's large avatar: the person's colour at 15 % with the initials; never a photo.
class PersonPageAvatar final : public QWidget {
public:
    explicit PersonPageAvatar(QWidget *parent) : QWidget(parent) { setFixedSize(kPersonPageAvatarSide, kPersonPageAvatarSide); }
    // The colour hangs on the id and the initials on the name, so typing a new name changes the
    // letters but never the colour.
    void setPerson(const QString &id, const QString &name)
    {
        m_color = QColor::fromRgb(personAvatarColor(id));
        m_initials = personInitials(name);
        update();
    }
    [[nodiscard]] const QString &initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The alpha is set on a copy, so m_color keeps the full colour.
        QColor fill = m_color;
        fill.setAlphaF(0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        painter.setFont(kPersonPageInitialsStyle.font());
        painter.setPen(theme::appColorsOf(this).text);
        painter.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QColor m_color;
    QString m_initials;
};

QWidget *personNotFoundView(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("personNotFound"));
    auto *column = new QVBoxLayout(view);
    // The stretches of 1 above and 2 below put the content in the upper part: of 300 spare pixels,
    // 100 go above it and 200 below.
    column->addStretch(1);
    column->addWidget(new feedback::GlyphView(kPersonPagePersonGlyph, 64,
                                              [](const QWidget *w) { return theme::appColorsOf(w).textFaint; }, view),
                      0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *title = new theme::TextLabel(QStringLiteral("Person not found"),
                                       theme::TextStyle{18, 600, 0, 1.3, {}}, view);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addStretch(2);
    return view;
}

} // namespace

PersonDetailPage::PersonDetailPage(ts::Container &container, QString id, QWidget *parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)), m_watch(container)
{
    setObjectName(QStringLiteral("personPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The bar: Back, then the person's own buttons while a person is shown.
    auto *bar = new QWidget(this);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 12, 8);
    barRow->setSpacing(4);
    auto *back = new structure::BackButton(
        {[this] { toolkit::async::runDetached(leave(), QStringLiteral("[PersonDetailPage] back")); }, std::nullopt}, bar);
    barRow->addWidget(back);
    barRow->addStretch(1);
    // One holder for the star, the connections and the menu, so that refresh and showPerson hide
    // or show them in one call while Back stays.
    m_actions = new QWidget(bar);
    auto *actionRow = new QHBoxLayout(m_actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    m_star = favorites::makeFavoriteToggle(m_container, m_id, models::FavoriteType::person, m_actions);
    actionRow->addWidget(m_star);
    m_connections = new controls::GlyphButton(kPersonPageConnectionsGlyph, 20, QStringLiteral("View connections"), [this] {
        toolkit::async::runDetached(openPersonConnections(page()), QStringLiteral("[PersonDetailPage] connections"));
    }, m_actions);
    actionRow->addWidget(m_connections);
    m_more = new controls::GlyphButton(kPersonPageMoreGlyph, 20, QStringLiteral("More options"), [this] {
        // The menu works on a record, so there is nothing to open until one is shown.
        if (!m_person)
            return;
        // The button's rectangle in screen coordinates, taken at the click, since the button moves
        // with the window.
        const QRectF anchor(m_more->mapToGlobal(QPointF(0, 0)), QSizeF(m_more->size()));
        toolkit::async::runDetached(showPersonPageMenu(page(), MenuAnchor{this, anchor, true}, *m_person),
                                    QStringLiteral("[PersonDetailPage] menu"));
    }, m_actions);
    m_more->setObjectName(QStringLiteral("personMore"));
    actionRow->addWidget(m_more);
    barRow->addWidget(m_actions);
    outer->addWidget(bar);

    // The person: one scrolling column at the page's width.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("personPageScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *frame = new structure::PageBodyFrame(m_container, scroll, {kPersonPagePageWidth, kPersonPagePageInset}, nullptr);
    frame->setPageScroll(scroll);
    m_states = new ItemPageStates(QStringLiteral("this person"), personNotFoundView(nullptr), frame, this);
    outer->addWidget(m_states, 1);
    // Has no parent until scroll->setWidget below, which makes the scroll area its owner.
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 16, 0, 32);
    m_column->setSpacing(8);
    auto *avatar = new PersonPageAvatar(body);
    // Kept as a plain QWidget because the avatar's class is local to this source; showPerson casts
    // it back.
    m_avatar = avatar;
    m_column->addWidget(avatar, 0, Qt::AlignHCenter);
    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("personNameField"));
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_name->setAlignment(Qt::AlignHCenter);
    m_name->setFrame(false);
    QFont nameFont = kPersonPageNameStyle.font();
    // Changes only how the name is drawn: "first last" shows as "First Last", while text() and so
    // the saved name keep what was typed.
    nameFont.setCapitalization(QFont::Capitalize);
    m_name->setFont(nameFont);
    makeSeeThrough(m_name);
    // textEdited is not emitted by setText, so this runs for typing alone. The avatar takes the
    // typed name at once, without waiting for a save.
    connect(m_name, &QLineEdit::textEdited, this, [this, avatar](const QString &text) {
        avatar->setPerson(m_id, text);
        edited();
    });
    m_column->addWidget(m_name);
    m_chip = new PersonOrganizationChip(m_container, [this] {
        // The picker runs detached and may still be open when the page goes, so it is given the
        // guard along with the page.
        if (m_person)
            toolkit::async::runDetached(pickPersonOrganization(this, m_container, m_lifetime.guard(), *m_person),
                                        QStringLiteral("[PersonDetailPage] organization"));
    }, body);
    m_chip->setObjectName(QStringLiteral("personOrganizationChip"));
    m_column->addWidget(m_chip, 0, Qt::AlignHCenter);
    m_column->addSpacing(8);
    m_column->addWidget(new structure::HairlineDivider(body));
    const auto contactRow = [this, body](char32_t icon, const QString &label, const QString &placeholder,
                                         Qt::InputMethodHints keyboard) {
        ContactFieldRow::Settings settings;
        settings.icon = icon;
        settings.label = label;
        settings.placeholder = placeholder;
        settings.keyboard = keyboard;
        // The text itself is not needed here: page() reads all the fields when something is sent.
        settings.onEdited = [this](const QString &) { edited(); };
        auto *row = new ContactFieldRow(settings, body);
        m_column->addWidget(row);
        return row;
    };
    m_email = contactRow(kPersonPageMailGlyph, QStringLiteral("Email"), QStringLiteral("Add email"), Qt::ImhEmailCharactersOnly);
    m_phone = contactRow(kPersonPagePhoneGlyph, QStringLiteral("Phone"), QStringLiteral("Add phone"), Qt::ImhDialableCharactersOnly);
    m_role = contactRow(kPersonPageRoleGlyph, QStringLiteral("Role"), QStringLiteral("Add role"), Qt::ImhNone);
    // "Add tags" starts where the contact fields' texts do.
    m_tags = tags::makeItemTagsRow(m_container, models::TaggableEntityType::person, m_id, QMargins(16, 8, 0, 8), body);
    m_column->addWidget(m_tags);
    auto *notesTitle = new theme::TextLabel(QStringLiteral("Notes"), kPersonPageSectionStyle, body);
    notesTitle->setContentsMargins(14, 12, 0, 0);
    m_column->addWidget(notesTitle);
    mention_text::MentionFieldSettings notes;
    notes.hint = QStringLiteral("Add notes\u2026");
    notes.style = theme::TextStyle{15, 400, 0, 1.45, {}};
    notes.maxLines = 12;
    notes.minLines = 3;
    // This callback has no split between typing and filling, so fill raises m_fillingNotes around
    // its setText to keep a fill from marking the page edited.
    notes.onChanged = [this](const QString &) {
        if (!m_fillingNotes)
            edited();
    };
    m_notes = mention_text::makeMentionField(m_container, std::move(notes), body);
    m_notes->setObjectName(QStringLiteral("personNotesField"));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    // Its text under the title's.
    auto *notesRow = new QHBoxLayout;
    notesRow->setContentsMargins(14, 4, 12, 0);
    notesRow->addWidget(m_notes);
    m_column->addLayout(notesRow);
    m_aliases = new links::AliasesSection(m_container, QStringLiteral("person"), m_id, body);
    auto *aliasesRow = new QHBoxLayout;
    aliasesRow->setContentsMargins(14, 8, 12, 0);
    aliasesRow->addWidget(m_aliases);
    m_column->addLayout(aliasesRow);
    // Holds the place of the creation day above the footer; the link itself needs a record and is
    // added by the first showPerson.
    m_createdSlot = new QVBoxLayout;
    m_createdSlot->setContentsMargins(12, 8, 0, 0);
    m_column->addLayout(m_createdSlot);
    m_column->addStretch(1);
    m_footer = new structure::ItemConnectionsFooter(QStringLiteral("person"), m_id, body);
    m_column->addWidget(m_footer);
    scroll->setWidget(body);

    // Back from the router (the system back, Alt+Left, the mouse's back button) saves first.
    toolkit::router::setBackHandler(this, [this] {
        // Without a person there is nothing to save, so the handler declines. Otherwise it starts
        // leave, which does the closing itself once the save is through.
        if (!m_person)
            return false;
        toolkit::async::runDetached(leave(), QStringLiteral("[PersonDetailPage] back"));
        return true;
    });
    // Comes last because refresh uses m_states, m_actions and the fields, which must all exist by
    // then.
    m_watch.on(storage::peopleProvider, [this](const auto &) { refresh(); });
}

PersonDetailPage::~PersonDetailPage()
{
    // The edits go first, while the fields can still be read and the guard still holds; the child
    // widgets are deleted only after this body. Ending the lifetime then turns the callbacks
    // already handed out into no-ops.
    saveOnTheWayOut();
    m_lifetime.end();
}

void PersonDetailPage::hideEvent(QHideEvent *event)
{
    // Covered by another page, or its window hidden to the tray: the edits go now.
    saveOnTheWayOut();
    QWidget::hideEvent(event);
}

void PersonDetailPage::saveOnTheWayOut()
{
    // m_dirty stays set until a save reports success, so a page hidden and then destroyed comes
    // here twice with the same edits.
    if (!m_dirty || !m_person || !maySaveOnTheWayOut(m_container))
        return;
    PersonPage sending = page();
    // With the role "Chef" typed, hiding sends it and a destructor right after finds equal texts
    // and sends nothing. If the user came back and typed "Head chef", the texts differ and go out.
    if (m_sentOnTheWayOut == sending.texts)
        return;
    // The mutations' guard: a failure still shows on the window's toasts once the page is gone.
    sending.shown = m_container.notifier(personMutationsProvider).lifetime();
    // The page is already going, so the save must not navigate as well. The saved callback stays:
    // a page that was only hidden clears its edit flag and refreshes through it.
    sending.leave = {};
    // Must be copied before the next statement moves the texts away.
    m_sentOnTheWayOut = sending.texts;
    toolkit::async::runDetached(savePersonEdits(std::move(sending)),
                                QStringLiteral("[PersonDetailPage] save on the way out"));
}

// A snapshot: the texts and the edit flag are those of this moment, so each action asks for a
// fresh one instead of keeping it.
PersonPage PersonDetailPage::page()
{
    PersonPage page;
    page.container = &m_container;
    page.shown = m_lifetime.guard();
    page.editing = m_dirty;
    page.id = m_id;
    // Filled by position with values that are all text, so a swapped pair would still compile and
    // save into the wrong fields.
    page.texts = PersonTexts{m_name->text(), m_email->text(), m_phone->text(), m_role->text(), m_notes->text()};
    page.saved = [this, alive = m_lifetime.guard()](const PersonTexts &) {
        if (!alive)
            return;
        // Must be cleared before refresh, since showPerson fills the fields only while the page is
        // not dirty.
        m_dirty = false;
        refresh();
    };
    page.leave = [this, alive = m_lifetime.guard()] {
        if (alive)
            close();
    };
    return page;
}

void PersonDetailPage::edited()
{
    // Holds back later fills, so a change of the list cannot overwrite what is being typed.
    m_dirty = true;
}

QCoro::Task<> PersonDetailPage::leave()
{
    // Taken before the wait, because the page may be destroyed during it. The guard is a local of
    // the coroutine and can still be asked afterwards, when no member may be touched until it has
    // been.
    const auto alive = m_lifetime.guard();
    if (!m_person) {
        close();
        co_return;
    }
    // Called even when nothing was typed; the edit flag travels along in the snapshot.
    QCoro::Task<bool> saving = savePersonEdits(page());
    const bool saved = co_await std::move(saving);
    // After a failed save the page stays open with the typed texts and its edit flag.
    if (alive && saved)
        close();
}

void PersonDetailPage::close()
{
    toolkit::router::popOrGo(this, QStringLiteral("/people"));
}

void PersonDetailPage::refresh()
{
    // The reload callback holds the container and not the page, so it does not depend on the
    // page's lifetime.
    ts::Container *held = &m_container;
    const std::optional<models::PersonWithOrg> found = m_states->show(m_container, m_container.read(storage::peopleProvider), m_id,
                                                   [held] { held->invalidate(storage::peopleProvider); });
    if (found) {
        showPerson(*found);
        return;
    }
    // With no person, leave closes at once and nothing is sent on the way out. m_dirty and the
    // fields are left alone, so typed text is still there if the person comes back after a reload.
    m_person.reset();
    m_actions->setVisible(false);
}

void PersonDetailPage::showPerson(const models::PersonWithOrg &person)
{
    m_person = person;
    m_actions->setVisible(true);
    m_chip->setPerson(person);
    // While the page is dirty the initials follow the typed name; otherwise a change of the list
    // would bring back those of the stored one.
    static_cast<PersonPageAvatar *>(m_avatar)->setPerson(person.id, m_dirty ? m_name->text() : person.name);
    // The copy takes the stored value, whatever the field shows now.
    const auto copyOf = [this](const std::optional<QString> &stored, const QString &label) -> std::function<void()> {
        // A missing value and an empty one are treated alike: an empty action, which takes the
        // copy icon and the hand cursor off the row.
        if (!stored || stored->isEmpty())
            return {};
        // The value is captured by copy, and each showPerson replaces the action, so it follows
        // the record without reading m_person.
        return [this, value = *stored, label] { copyPersonField(m_container, value, label); };
    };
    m_email->setCopyAction(copyOf(person.email, QStringLiteral("Email")));
    m_phone->setCopyAction(copyOf(person.phone, QStringLiteral("Phone")));
    if (!m_dirty)
        fill(person);
    // Made once and then kept, as showPerson runs again at each change of the list.
    if (!m_created) {
        m_created = new dates::CreatedDateLink(person.createdAt, m_states->content());
        m_createdSlot->addWidget(m_created, 0, Qt::AlignLeft);
    }
}

void PersonDetailPage::fill(const models::PersonWithOrg &person)
{
    // Only the user's edits count (textEdited), so a fill never marks the page edited, and a
    // text that is already there is left with its caret.
    if (m_name->text() != person.name) {
        m_name->setText(person.name);
        // A long name shows from its start.
        m_name->setCursorPosition(0);
    }
    // A missing value becomes an empty text, which lets the placeholder show, such as "Add email".
    m_email->fill(person.email.value_or(QString()));
    m_phone->fill(person.phone.value_or(QString()));
    m_role->fill(person.role.value_or(QString()));
    // Covers the change callback that runs during setText; without it each fill would mark the
    // page edited and so block the next one.
    m_fillingNotes = true;
    m_notes->setText(person.notes.value_or(QString()));
    m_fillingNotes = false;
}

} // namespace people
