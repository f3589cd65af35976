// The people screens and dialogs rendered light and dark to build/screens/people: both lists in
// each state and form, a drag over a row and over the remove-parent zone, the two "Add" dialogs
// (wide and narrow), the choosers, the organization picker, "Customize organization" and
// "Organization not found".

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/people/ui/add_dialogs.h"
#include "app/features/people/ui/add_existing_person_picker.h"
#include "app/features/people/ui/organization_appearance.h"
#include "app/features/people/ui/organization_page.h"
#include "app/features/people/ui/organization_parent_section.h"
#include "app/features/people/ui/organization_picker.h"
#include "app/features/people/ui/organizations_screen.h"
#include "app/features/people/ui/people_archive_page.h"
#include "app/features/people/ui/people_entry_actions.h"
#include "app/features/people/ui/people_screen.h"
#include "app/features/people/ui/person_page.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/people/people_screens_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QLineEdit>
#include <QPointer>

namespace {

using namespace people_test;

// Each shot takes two callbacks: one fills the render window, the other brings the content to rest
// before the picture is taken. screenOf and dialogOf make the first kind, settled the second. They
// share m_screen and m_layer, which the first sets or cancels and the second reads, so the filling
// has to come first.
class PeopleRenders : public PeopleScreensOnServer {
protected:
    // GoogleTest calls this once, before the first test of the suite, and not for each test.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // A handful of organizations, two under Acme, and people in three of them.
    void makeOrganizations(bool withTree)
    {
        // Kept in a member because later steps need its id: as the parent of the tree, as the
        // organization of people and as the pickers' current choice. The icon travels as a decimal
        // number in text.
        m_acme = serverOrganization("Acme Corporation", Json{{"domain", "acme.com"}, {"color", "#AE5F4D"}, {"icon", "61195"}});
        (void)serverOrganization("Globex", Json{{"domain", "globex.example"}, {"color", "#6B9DAE"}});
        // Needed only for the person placed in it below, so it stays local. Its icon is the same
        // number that the dialogs further down pass as a char32_t.
        const Organization initech = serverOrganization("Initech", Json{{"color", "#8E6B8E"}, {"icon", "61813"}});
        (void)serverOrganization("Umbrella Research Laboratories International Holdings",
                                 Json{{"domain", "umbrella-research-laboratories.example.org"}, {"color", "#D99C3B"}});
        (void)serverOrganization("hooli");
        // Builds three levels: Sales and Research under Acme, EMEA under Sales. A parent has to be
        // made before its child, because the child's request carries the parent's id.
        if (withTree) {
            m_sales = serverOrganization("Sales", Json{{"parent_organization_id", text(m_acme.id)}, {"color", "#8CA381"}});
            (void)serverOrganization("EMEA", Json{{"parent_organization_id", text(m_sales.id)}, {"color", "#6B7DA3"}});
            (void)serverOrganization("Research", Json{{"parent_organization_id", text(m_acme.id)}});
        }
        // Acme gets three people and Initech one; the others have none. The lists are reloaded
        // only after the last request, so one reload brings in everything made here.
        for (int i = 0; i < 3; ++i)
            (void)serverPerson(QStringLiteral("Person %1").arg(i), Json{{"organization_id", text(m_acme.id)}});
        (void)serverPerson("Ines", Json{{"organization_id", text(initech.id)}});
        (void)reloadedPeople();
        (void)reloadedOrganizations();
    }
    // Two people in Acme, one in beta Labs and two without an organization, one of them with a
    // name and role long enough to strain a row. The fields differ from person to person, so rows
    // with a role, an email, a phone or nothing but a name all appear.
    void makePeople()
    {
        const Organization acme = serverOrganization("Acme", Json{{"color", "#AE5F4D"}});
        const Organization beta = serverOrganization("beta Labs");
        (void)serverPerson("Tom Baker", Json{{"organization_id", text(acme.id)}, {"role", "CTO"}, {"email", "tom@acme.com"}});
        (void)serverPerson("Ada Lovelace", Json{{"organization_id", text(acme.id)}, {"email", "ada@acme.com"}});
        (void)serverPerson("Grace Hopper", Json{{"organization_id", text(beta.id)}, {"phone", "+1 555 0100"}});
        (void)serverPerson("Jack", Json{{"email", "jack@example.com"}});
        (void)serverPerson("Wilhelmina Constance Featherstonehaugh-Cholmondeley",
                           Json{{"role", "Head of Very Long Titles and Even Longer Department Names"}});
        (void)reloadedPeople();
        (void)reloadedOrganizations();
    }
    template<typename Screen>
    std::function<void(QWidget *)> screenOf(std::function<void(Screen &)> then = {})
    {
        // Runs after screenOf has returned, so the follow-up step is captured by value.
        return [this, then](QWidget *w) {
            // A drag from the shot before may still be under way. It is ended before a new screen
            // is built; the pointer is null if its layer is already gone.
            if (m_layer)
                m_layer->cancel();
            // Made without a parent; adding it to the layout below hands it to the render window,
            // which then deletes it.
            auto *screen = new Screen(window());
            // Lets the settling step reach the screen this callback made. Each run sets it anew,
            // so it points to the latest one.
            m_screen = screen;
            w->layout()->addWidget(screen);
            // Comes last, so the step works on a screen that already has its place in the window.
            if (then)
                then(*screen);
        };
    }
    std::function<void()> settled(std::function<void()> after = {})
    {
        // For shots with no request held back. While one is held, the tests move m_time themselves
        // instead of using this.
        return [this, after] {
            pass(std::chrono::milliseconds(1200));
            QApplication::processEvents();
            // The extra step comes after the first settling, when rows have their places and can
            // be found, and is followed by another round of events so that its effect gets into
            // the picture.
            if (after)
                after();
            QApplication::processEvents();
        };
    }
    // The dialog's surface opened over the render window.
    std::function<void(QWidget *)> dialogOf(overlay::ContentBuilder builder, double width)
    {
        // Builder and width are copied, because the dialog is opened only when the shot is taken.
        return [builder, width](QWidget *w) { overlay::openCardDialog(w, builder, width); };
    }

    // Every motion at its end: the shots show what stays.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    // Empty until makeOrganizations has run; tests that use its id must call that first.
    Organization m_acme;
    // Filled only when the tree is asked for, and needed there as EMEA's parent.
    Organization m_sales;
    // A QPointer, as the render window owns the screen: it turns null when the screen is deleted.
    QPointer<PeopleListPage> m_screen;
    // Set by the drag shots and read again by the next fill, by which time the layer may have gone
    // with its screen; a QPointer shows that as null.
    QPointer<dragdrop::DragLayer> m_layer;
};

// The order of the shots matters, since they share one server and one window state: first the list
// request is held, then it answers with nothing, and only then are organizations made.
TEST_F(PeopleRenders, OrganizationsInEachState)
{
    // Set before the first screen asks for the list, so that the loading state lasts for as long
    // as the shot needs.
    hold("organizations", "GET", "/organizations");
    screen_shots::renderInBothThemes("people/organizations_loading", QSize(1000, 640), screenOf<people::OrganizationsScreen>(),
                                     [this] {
                                         // The list request is held: time moves by hand.
                                         m_time.advance(std::chrono::milliseconds(600));
                                         // Lets the screen handle what the moved clock set off,
                                         // while the list request still has no answer.
                                         QApplication::processEvents();
                                     });
    // Lets the held request go and gives the answer time to arrive, so that the next shot starts
    // from an empty list and not from loading.
    release("organizations");
    pass(std::chrono::milliseconds(500));
    screen_shots::renderInBothThemes("people/organizations_empty", QSize(1000, 640), screenOf<people::OrganizationsScreen>(),
                                     settled());
    // Without the tree, so no organization has a parent and the list appears in its flat form.
    makeOrganizations(false);
    screen_shots::renderInBothThemes("people/organizations_flat", QSize(1000, 640), screenOf<people::OrganizationsScreen>(),
                                     settled());
    screen_shots::renderInBothThemes("people/organizations_flat_560", QSize(560, 720),
                                     screenOf<people::OrganizationsScreen>(), settled());
    screen_shots::renderInBothThemes(
        "people/organizations_search", QSize(1000, 640), screenOf<people::OrganizationsScreen>([](auto &screen) {
            // The field gets its text and the screen its query separately, so the picture shows
            // both the typed words and the filtered list whatever the field itself passes on.
            screen.toggleSearch();
            screen.searchField()->setText("acme");
            screen.setQuery("acme");
        }),
        settled());
    screen_shots::renderInBothThemes(
        "people/organizations_no_match", QSize(1000, 640), screenOf<people::OrganizationsScreen>([](auto &screen) {
            screen.toggleSearch();
            // Matches no name or domain made above. The trailing space is part of both the field's
            // text and the query.
            screen.searchField()->setText("zzz ");
            screen.setQuery("zzz ");
        }),
        settled());
}

TEST_F(PeopleRenders, OrganizationsFailed)
{
    // Replaces the repository before any screen reads it, so building it throws and the list shows
    // its error without a request. The override belongs to this test's window: GoogleTest makes a
    // new fixture object for each test.
    window().overrideBuild(storage::organizationRepositoryProvider,
                           [](toolkit::state::Ref) -> std::shared_ptr<storage::OrganizationRepository> {
                               throw std::runtime_error("no list");
                           });
    screen_shots::renderInBothThemes("people/organizations_error", QSize(1000, 640), screenOf<people::OrganizationsScreen>(),
                                     settled());
}

// The drags need rows that have a parent, so the organizations are made with the tree. Both are
// left hanging for the picture and ended later.
TEST_F(PeopleRenders, TheTreeAndItsDrags)
{
    makeOrganizations(true);
    screen_shots::renderInBothThemes("people/organizations_tree", QSize(1000, 760), screenOf<people::OrganizationsScreen>(),
                                     settled());
    screen_shots::renderInBothThemes(
        "people/organizations_drag_over_row", QSize(1000, 760), screenOf<people::OrganizationsScreen>(), settled([this] {
            // Looked up only after settling, when the screen is in its window, and kept so that
            // the drag can be cancelled afterwards.
            m_layer = dragdrop::DragLayer::of(m_screen);
            // Drags EMEA, which sits under Sales, to a point 60 to the right and 6 below the
            // centre of Globex's row. No drop follows, so the tree stays as it was for the next
            // shot.
            dragRow(*m_screen, "EMEA", rowCentre(*m_screen, "Globex") + QPoint(60, 6), false);
            m_time.advance(std::chrono::milliseconds(200));
        }));
    screen_shots::renderInBothThemes(
        "people/organizations_drag_over_zone", QSize(1000, 760), screenOf<people::OrganizationsScreen>(), settled([this] {
            m_layer = dragdrop::DragLayer::of(m_screen);
            // Near the top edge of the list: the viewport's point (300, 6) turned into a screen
            // position. Sales is under Acme, so it has a parent that this zone could remove.
            dragRow(*m_screen, "Sales", m_screen->list()->viewport()->mapToGlobal(QPoint(300, 6)), false);
            m_time.advance(std::chrono::milliseconds(200));
        }));
    // The last drag has no further screen to cancel it, so it is ended here, before the fixture is
    // taken down.
    if (m_layer)
        m_layer->cancel();
}

// Runs through the states in the same order as the organizations: held, empty, then filled. The
// people are made only after the empty shot, which would otherwise show rows.
TEST_F(PeopleRenders, PeopleInEachStateAndOrder)
{
    hold("people", "GET", "/people");
    screen_shots::renderInBothThemes("people/people_loading", QSize(1000, 640), screenOf<people::PeopleListScreen>(),
                                     [this] {
                                         // The list request is held: time moves by hand.
                                         m_time.advance(std::chrono::milliseconds(600));
                                         // The clock has moved but the request is still held, so
                                         // these events can only concern the loading state.
                                         QApplication::processEvents();
                                     });
    release("people");
    pass(std::chrono::milliseconds(500));
    screen_shots::renderInBothThemes("people/people_empty", QSize(1000, 640), screenOf<people::PeopleListScreen>(), settled());
    makePeople();
    screen_shots::renderInBothThemes("people/people_grouped", QSize(1000, 760), screenOf<people::PeopleListScreen>(),
                                     settled());
    screen_shots::renderInBothThemes("people/people_grouped_560", QSize(560, 760), screenOf<people::PeopleListScreen>(),
                                     settled());
    screen_shots::renderInBothThemes(
        "people/people_no_match", QSize(1000, 640), screenOf<people::PeopleListScreen>([](auto &screen) {
            // No name, email or role made above contains "zz" in either case, so the list has
            // nothing to show.
            screen.toggleSearch();
            screen.searchField()->setText("Zz");
            screen.setQuery("Zz");
        }),
        settled());
}

TEST_F(PeopleRenders, PeopleByName)
{
    // Set before the screen is built, so that it starts out ordered by name instead of changing
    // over from groups.
    window().overrideValue(task_views::peopleSortProvider, models::PeopleSortOption::alphabetical);
    makePeople();
    screen_shots::renderInBothThemes("people/people_by_name", QSize(1000, 640), screenOf<people::PeopleListScreen>(),
                                     settled());
}

TEST_F(PeopleRenders, TheDialogsChoosersAndPicker)
{
    makeOrganizations(false);
    // Wraps the "Add organization" dialog for three shots that differ only in what is filled in.
    // An empty step gives the untouched form.
    const auto addOrganization = [this](std::function<void(people::AddOrganizationDialog &)> then) {
        return dialogOf(
            [this, then](overlay::Surface &surface) -> QWidget * {
                // Created bare and returned to the surface that asked for it; the surface is
                // passed in as well, so the dialog can reach it.
                auto *dialog = new people::AddOrganizationDialog(window(), surface);
                if (then)
                    then(*dialog);
                return dialog;
            },
            people::kAddOrganizationWidth);
    };
    screen_shots::renderInBothThemes("people/add_organization", QSize(1000, 640), addOrganization({}), settled());
    screen_shots::renderInBothThemes("people/add_organization_filled", QSize(1000, 640),
                                     addOrganization([](people::AddOrganizationDialog &dialog) {
                                         dialog.nameField()->setText("Wayne Enterprises");
                                         dialog.websiteField()->setText("wayne.example");
                                         // Colour and icon are set directly, without opening their
                                         // choosers, which have shots of their own below.
                                         dialog.setChosenColor(QColor("#6B9DAE"));
                                         dialog.setChosenIcon(char32_t(61813));
                                     }),
                                     settled());
    screen_shots::renderInBothThemes("people/add_organization_narrow", QSize(560, 640),
                                     addOrganization([](people::AddOrganizationDialog &dialog) {
                                         dialog.nameField()->setText("Wayne Enterprises");
                                     }),
                                     settled());
    screen_shots::renderInBothThemes(
        "people/add_person", QSize(1000, 640),
        dialogOf(
            [this](overlay::Surface &surface) -> QWidget * {
                // Opened with an organization already chosen, which is why makeOrganizations has
                // to run before this shot.
                auto *dialog = new people::AddPersonDialog(window(), m_acme.id, surface);
                dialog->nameField()->setText("Ada Lovelace");
                return dialog;
            },
            people::kAddPersonWidth),
        settled());
    screen_shots::renderInBothThemes(
        "people/choose_color", QSize(1000, 640),
        [](QWidget *w) {
            // The chooser waits for a choice that does not come during the shot, so it runs
            // detached and its result is dropped. The widget goes in as a parameter: the closure
            // is a temporary that is gone once this statement ends, while a parameter lives on in
            // the coroutine.
            toolkit::async::runDetached(
                [](QWidget *context) -> QCoro::Task<> {
                    (void)co_await people::chooseOrganizationColor(context, QColor("#D99C3B"));
                }(w),
                QStringLiteral("[PeopleRenders] color"));
        },
        settled());
    screen_shots::renderInBothThemes(
        "people/choose_icon", QSize(1000, 640),
        [](QWidget *w) {
            // Detached for the same reason as the colour chooser, with the widget again a
            // parameter. It starts with an icon and the colour to show it in.
            toolkit::async::runDetached(
                [](QWidget *context) -> QCoro::Task<> {
                    (void)co_await people::chooseOrganizationIcon(context, char32_t(61813), QColor("#6B9DAE"));
                }(w),
                QStringLiteral("[PeopleRenders] icon"));
        },
        settled());
    screen_shots::renderInBothThemes(
        "people/organization_picker", QSize(1000, 700),
        dialogOf([this](overlay::Surface &surface) -> QWidget * {
            // Opens with Acme as the current choice; the shot after this one starts with none.
            return new people::OrganizationPicker(window(), m_acme.id, surface);
        }, people::kPickerWidth),
        settled());
    screen_shots::renderInBothThemes(
        "people/organization_picker_no_match", QSize(1000, 700),
        dialogOf([this](overlay::Surface &surface) -> QWidget * {
            auto *picker = new people::OrganizationPicker(window(), std::nullopt, surface);
            // None of the organizations' names or domains contains "zz", so the picker shows its
            // empty result.
            picker->searchField()->setText("zz");
            picker->setQuery("zz");
            return picker;
        }, people::kPickerWidth),
        settled());
    // A changed copy for the picture only. The server's record and the list keep Acme's own colour
    // and icon, so this shot does not touch what the others show.
    Organization plum = m_acme;
    plum.color = "#8E6B8E";
    // Acme has an icon, so it is taken away here to show the dialog for an organization without
    // one.
    plum.icon.reset();
    screen_shots::renderInBothThemes(
        "people/customize_organization", QSize(1000, 760),
        dialogOf([this, plum](overlay::Surface &surface) -> QWidget * {
            return new people::CustomizeOrganizationDialog(window(), plum, surface);
        }, people::kCustomizeWidth + 40),
        settled());
    screen_shots::renderInBothThemes("people/organization_not_found", QSize(1000, 640),
                                     [](QWidget *w) { w->layout()->addWidget(new people::OrganizationNotFoundView(w)); },
                                     settled());
}

// A person's page, under build/screens/people_pages: loaded (with an organization, contacts, notes
// and an alias; whole and in a short window), an empty person with a long name, and one not found.
TEST_F(PeopleRenders, APersonsPage)
{
    // Made first, because the person's record carries its id.
    const Organization acme = serverOrganization("Acme Corporation", Json{{"color", "#AE5F4D"}});
    const Person ada = serverPerson("Ada Lovelace", Json{{"organization_id", text(acme.id)},
                                                          {"email", "ada@acme.com"},
                                                          {"phone", "+1 555 0100"},
                                                          {"role", "Analyst"},
                                                          {"notes", "Met at the engine's first demonstration."}});
    (void)send("POST", "/aliases/person/" + ada.id, Json{{"alias", "Countess"}});
    // Has nothing but a name, which is long enough to test the heading, so the page shows its
    // empty fields.
    const Person bare = serverPerson("Wilhelmina Constance Featherstonehaugh-Cholmondeley");
    (void)reloadedPeople();
    (void)reloadedOrganizations();
    // The notes field the running application makes.
    quick_add::registerModule();
    // The inner callback runs after pageOf has returned, so it holds its own copy of the id. The
    // page is given only the window's container and that id, and has to find the person itself.
    const auto pageOf = [this](const QString &id) {
        return [this, id](QWidget *w) { w->layout()->addWidget(new people::PersonDetailPage(window(), id)); };
    };
    // The same page three times at different sizes; nothing on the server changes between the
    // shots.
    screen_shots::renderInBothThemes("people_pages/person", QSize(1000, 1000), pageOf(ada.id), settled());
    screen_shots::renderInBothThemes("people_pages/person_short", QSize(1000, 640), pageOf(ada.id), settled());
    screen_shots::renderInBothThemes("people_pages/person_560", QSize(560, 760), pageOf(ada.id), settled());
    screen_shots::renderInBothThemes("people_pages/person_empty", QSize(1000, 760), pageOf(bare.id), settled());
    // A well-formed UUID that belongs to no person made here, so the page gets as far as looking
    // for the record and does not find it.
    screen_shots::renderInBothThemes("people_pages/person_not_found", QSize(1000, 640),
                                     pageOf(QStringLiteral("00000000-0000-4000-8000-000000000009")), settled());
}

// An organization's page, under build/screens/people_pages: with a parent, sub-organizations,
// people, notes and an alias (whole, in a short window and at 560 px), an archived one with its
// menu open, one without anything yet, one not found; and its two pickers.
TEST_F(PeopleRenders, AnOrganizationsPage)
{
    // Comes first because Acme names it as parent, just as Acme has to exist before its own
    // sub-organizations.
    const Organization holding = serverOrganization("Wayne Holdings", Json{{"color", "#6B7DA3"}});
    // Carries a domain, colour, notes and a parent, and receives children, people and an alias
    // below, so a single page shows every section filled.
    const Organization acme = serverOrganization(
        "Acme Corporation", Json{{"domain", "acme.com"},
                                 {"color", "#AE5F4D"},
                                 {"notes", "Our main supplier of anvils, rockets and portable holes."},
                                 {"parent_organization_id", text(holding.id)}});
    (void)serverOrganization("Sales", Json{{"parent_organization_id", text(acme.id)}, {"color", "#8CA381"}});
    (void)serverOrganization("Research and Development of Very Long Names",
                             Json{{"parent_organization_id", text(acme.id)}});
    (void)serverOrganization("Globex", Json{{"domain", "globex.example"}, {"color", "#6B9DAE"}});
    (void)serverPerson("Tom Baker", Json{{"organization_id", text(acme.id)}, {"role", "CTO"}, {"email", "tom@acme.com"}});
    (void)serverPerson("Ada Lovelace", Json{{"organization_id", text(acme.id)}, {"email", "ada@acme.com"}});
    (void)serverPerson("Grace Hopper", Json{{"organization_id", text(acme.id)}, {"phone", "+1 555 0100"}});
    (void)serverPerson("Jack", Json{{"email", "jack@example.com"}});
    (void)serverPerson("Olga", Json{{"organization_id", text(holding.id)}});
    (void)send("POST", "/aliases/organization/" + acme.id, Json{{"alias", "ACME"}});
    // Archived by a request of its own after it is made. Its page is the one that is shown with
    // the menu open.
    const Organization archived = serverOrganization("Initech", Json{{"color", "#8E6B8E"}, {"icon", "61813"}});
    (void)send("POST", "/organizations/" + archived.id + "/archive");
    // No domain, colour, parent, people or notes: the page with everything still to be filled in.
    const Organization bare = serverOrganization("hooli");
    (void)reloadedPeople();
    (void)reloadedOrganizations();
    // Before the first page is built, as in the test of the person's page.
    quick_add::registerModule();
    // The optional step receives the page after it has been placed. Only the shot with the menu
    // uses it, to keep hold of the page.
    const auto pageOf = [this](const QString &id, std::function<void(people::OrganizationDetailPage &)> then = {}) {
        return [this, id, then](QWidget *w) {
            auto *page = new people::OrganizationDetailPage(window(), id);
            w->layout()->addWidget(page);
            if (then)
                then(*page);
        };
    };
    // Taller than the other sizes, so that the filled page can be seen whole; the two shots after
    // it show the same page with less room.
    screen_shots::renderInBothThemes("people_pages/organization", QSize(1000, 1500), pageOf(acme.id), settled());
    screen_shots::renderInBothThemes("people_pages/organization_short", QSize(1000, 640), pageOf(acme.id), settled());
    screen_shots::renderInBothThemes("people_pages/organization_560", QSize(560, 1400), pageOf(acme.id), settled());
    screen_shots::renderInBothThemes("people_pages/organization_empty", QSize(1000, 1000), pageOf(bare.id), settled());
    // The menu opens once the page has its place, at its button.
    auto shownPage = std::make_shared<QPointer<people::OrganizationDetailPage>>();
    // Two callbacks have to share one pointer: the first stores the page it made, the second opens
    // the menu on it. The shared_ptr gives both the same QPointer, and a later run overwrites it
    // with its own page.
    screen_shots::renderInBothThemes(
        "people_pages/organization_archived_menu", QSize(1000, 640),
        pageOf(archived.id, [shownPage](people::OrganizationDetailPage &page) { *shownPage = &page; }),
        settled([shownPage] {
            // Null if the page has been deleted in the meantime. The menu's task lasts until
            // something closes the menu, so it runs detached and does not block the shot.
            if (*shownPage)
                toolkit::async::runDetached((*shownPage)->showMenu(), QStringLiteral("[PeopleRenders] menu"));
            // Gives the detached task a chance to open the menu before the picture is taken.
            QApplication::processEvents();
        }));
    screen_shots::renderInBothThemes("people_pages/organization_not_found", QSize(1000, 640),
                                     pageOf(QStringLiteral("00000000-0000-4000-8000-000000000008")), settled());
    // Read once, after the lists were reloaded above, and then passed to the dialog by value. The
    // dialog needs no access to the window's state.
    const QList<Organization> candidates = window().read(people::organizationParentCandidatesProvider(acme.id));
    screen_shots::renderInBothThemes(
        "people_pages/parent_picker", QSize(1000, 640),
        dialogOf([candidates, holding](overlay::Surface &surface) -> QWidget * {
            // The second argument is Acme's present parent, so the picker opens with a choice
            // already made.
            return new people::ParentPickerDialog(candidates, holding.id, surface);
        }, people::kParentPickerWidth),
        settled());
    screen_shots::renderInBothThemes(
        "people_pages/add_existing_person", QSize(1000, 700),
        dialogOf([this, acme](overlay::Surface &surface) -> QWidget * {
            // Gets the organization's id, so it can tell people already in Acme from those
            // elsewhere. Above there are three in Acme, one in Wayne Holdings and one with no
            // organization.
            return new people::AddExistingPersonPicker(window(), acme.id, surface);
        }, 400),
        settled());
    screen_shots::renderInBothThemes(
        "people_pages/add_existing_person_no_match", QSize(1000, 700),
        dialogOf([this, acme](overlay::Surface &surface) -> QWidget * {
            auto *picker = new people::AddExistingPersonPicker(window(), acme.id, surface);
            // No person made above has "zz" in the name or email, so the search leaves nothing to
            // pick.
            picker->searchField()->setText("zz");
            picker->setQuery("zz");
            return picker;
        }, 400),
        settled());
}

// The archived people and organizations, under build/screens/people_pages: with rows (a long name,
// one without its second line) and empty.
TEST_F(PeopleRenders, TheArchivePages)
{
    // Of the two organizations only this one has a domain, so the rows of the archived list
    // differ.
    const Organization acme = serverOrganization("Acme Corporation", Json{{"domain", "acme.com"}});
    const Person ada = serverPerson("Ada Lovelace", Json{{"organization_id", text(acme.id)}});
    // The trailing underscore is there because long is a keyword. This person has no organization,
    // unlike Ada.
    const Person long_ = serverPerson("Wilhelmina Constance Featherstonehaugh-Cholmondeley of the Very Long Name");
    const Organization globex = serverOrganization("Globex");
    // The people are archived before the organization one of them belongs to, and the reloads come
    // after both loops, so the pages find the finished state.
    for (const QString &id : {ada.id, long_.id})
        (void)send("POST", "/people/" + id + "/archive");
    for (const QString &id : {acme.id, globex.id})
        (void)send("POST", "/organizations/" + id + "/archive");
    (void)reloadedPeople();
    (void)reloadedOrganizations();
    // One page class serves both lists; the kind decides which of them it shows.
    const auto pageOf = [this](people::PeopleArchivePage::Kind kind) {
        return [this, kind](QWidget *w) { w->layout()->addWidget(new people::PeopleArchivePage(window(), kind)); };
    };
    screen_shots::renderInBothThemes("people_pages/archived_people", QSize(1000, 640),
                                     pageOf(people::PeopleArchivePage::Kind::people), settled());
    screen_shots::renderInBothThemes("people_pages/archived_organizations_560", QSize(560, 640),
                                     pageOf(people::PeopleArchivePage::Kind::organizations), settled());
    // Restores both people so that their archive is empty. The organizations stay archived, as no
    // later shot shows them.
    for (const QString &id : {ada.id, long_.id})
        (void)send("POST", "/people/" + id + "/unarchive");
    (void)reloadedPeople();
    // Depends on the reload just above: without it the list would still hold the two people as
    // archived.
    screen_shots::renderInBothThemes("people_pages/archived_people_empty", QSize(1000, 640),
                                     pageOf(people::PeopleArchivePage::Kind::people), settled());
}

} // namespace
