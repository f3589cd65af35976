// The quick-add composer over a page, light and dark: empty, typed (highlights, chips, the
// notice), in note mode, and with each popup of its title field open.

#include "app/components/structure/ui/page_header.h"
#include "app/core/storage/list_units.h"
#include "tests/app/features/quick_add_ui/quick_add_ui_test_support.h"
#include "tests/support/screen_shots.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace quick_add_ui_test;

namespace {

// Takes pictures of the composer in the light and the dark theme, one pair for each state. Each
// call to render() hands renderInBothThemes() two steps: one builds a page, opens the bar over it
// and runs the caller's action, and the other lets time and events pass so that popups and search
// results are in the picture. The server's data is created and loaded once, before the first shot,
// and shared by them all.
class QuickAddRenders : public QuickAddOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    void SetUp() override
    {
        // A fatal failure in the base SetUp() returns only from that function, so it has to be
        // checked for here before going on.
        QuickAddOnServer::SetUp();
        if (HasFatalFailure())
            return;
        // This deletes m_page as well, being a child of the host. From here on the fixture's
        // open(), bar(), type() and press() must not be used, as they rely on these widgets;
        // render() finds the bar through its surface instead.
        m_host.reset(); // the renders bring their own window
        QDir().mkpath(screen_shots::screensDir() + QStringLiteral("/quick_add"));
    }

    // The composer open over a page, `then` run on it before the shot.
    void render(const QString &name, const std::function<void(CaptureBar *)> &then, QSize size = {900, 640},
                add_buttons::ComposerPreset preset = {})
    {
        screen_shots::renderInBothThemes(
            QStringLiteral("quick_add/") + name, size,
            [&](QWidget *shown) {
                auto *page = new QWidget(shown);
                auto *layout = new QVBoxLayout(page);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(new structure::PageHeader(window(), {QStringLiteral("Inbox")}, page));
                layout->addStretch();
                shown->layout()->addWidget(page);
                // The preset is passed on as it is and not moved from, because this step runs once
                // for each theme.
                overlay::Surface *surface = CaptureBar::open(page, window(), preset);
                ASSERT_NE(surface, nullptr);
                // Events are processed a few times before the bar is looked up and used.
                for (int i = 0; i < 6; ++i)
                    testing_support::processEvents();
                auto *bar = surface->findChild<CaptureBar *>();
                ASSERT_NE(bar, nullptr);
                bar->titleField()->setFocus();
                if (then)
                    then(bar);
            },
            [&] {
                // 200 ms is more than the 160 ms the mention search is given to settle in the
                // capture bar's tests, so its query has gone out by the time of the shot.
                m_time.advance(std::chrono::milliseconds(200));
                for (int i = 0; i < 8; ++i)
                    testing_support::processEvents();
                // The condition is never true, so this simply keeps waiting for the full 150 ms.
                waitUntil([] { return false; }, std::chrono::milliseconds(150));
            });
    }
};

TEST_F(QuickAddRenders, TheComposerInEachOfItsStates)
{
    const QString home = makeServerTag(QStringLiteral("home"));
    makeServerTag(QStringLiteral("health"));
    makeServerTag(QStringLiteral("errands"));
    const QString area = newId();
    send("POST", "/areas", Json{{"id", text(area)}, {"name", "Personal"}, {"color", "#7A8560"}});
    const QString project = newId();
    send("POST", "/projects", Json{{"id", text(project)}, {"name", "Garden"}, {"area_id", text(area)}});
    send("POST", "/sections", Json{{"id", text(newId())}, {"name", "Beds"}, {"project_id", text(project)}});
    send("POST", "/sections", Json{{"id", text(newId())}, {"name", "Lawn"}, {"project_id", text(project)}});
    makeServerTask(QStringLiteral("Anna's birthday"));
    makeServerTask(QStringLiteral("Annual checkup"));
    (void)tagList();
    (void)window().notifier(storage::areasWithProjectsProvider);
    (void)window().notifier(storage::sectionsProvider);
    (void)window().notifier(repositories::projectsProvider);
    // All three lists must have arrived before the first shot, or the location and section popups
    // could be drawn without their entries.
    waitUntil([&] { return window().read(storage::areasWithProjectsProvider).isData()
                           && window().read(storage::sectionsProvider).isData()
                           && window().read(repositories::projectsProvider).isData(); });

    render(QStringLiteral("composer_empty"), {});
    render(QStringLiteral("composer_typed"), [&](CaptureBar *bar) {
        // Three days bring up the notice, and "p2" sets the priority; the tag and the target are
        // then set directly on the state.
        QTest::keyClicks(bar->titleField(), QStringLiteral("Call Ann mon, wed and fri at 5pm every p2"));
        bar->state().setTagIds({home});
        bar->state().setTarget(area, project);
    });
    render(QStringLiteral("composer_note"), [&](CaptureBar *bar) {
        // Note mode is switched on before typing, so the title is never treated as a task's.
        QTest::mouseClick(bar->composer()->noteToggle(), Qt::LeftButton);
        QTest::keyClicks(bar->titleField(), QStringLiteral("Ideas for the garden"));
        QTest::keyClicks(bar->composer()->descriptionField(), QStringLiteral("Raised beds by the fence"));
    });
    // Types the keys and does nothing more, so the popup opened by the last trigger is still there
    // when the picture is taken.
    const auto popup = [&](const QString &name, const QString &keys, add_buttons::ComposerPreset preset = {}) {
        render(name, [&](CaptureBar *bar) { QTest::keyClicks(bar->titleField(), keys); }, {900, 640}, preset);
    };
    // "@ann" matches both tasks made above, "Anna's birthday" and "Annual checkup".
    popup(QStringLiteral("popup_mention"), QStringLiteral("Lunch with @ann"));
    popup(QStringLiteral("popup_priority"), QStringLiteral("Pay rent !m"));
    // "#h" fits "home" and "health" but is no beginning of "errands".
    popup(QStringLiteral("popup_tag"), QStringLiteral("Fix the tap #h"));
    popup(QStringLiteral("popup_location"), QStringLiteral("Plant roses /"));
    add_buttons::ComposerPreset inProject;
    // The sections "Beds" and "Lawn" belong to this project, so the bar is opened inside it for
    // the ">" popup.
    inProject.projectId = project;
    popup(QStringLiteral("popup_section"), QStringLiteral("Mow the lawn >"), inProject);
    // The footer's pickers: the schedule picker and the deadline sheet over the bar.
    using A = quick_add_ui::QuickAddAttribute;
    // The lambda copies attribute in its capture list by name, because a structured binding cannot
    // be captured implicitly before C++20.
    for (const auto &[name, attribute] : {std::pair{QStringLiteral("popup_schedule"), A::schedule},
                                          std::pair{QStringLiteral("popup_deadline"), A::deadline}})
        render(name, [&, attribute = attribute](CaptureBar *bar) {
            QTest::keyClicks(bar->titleField(), QStringLiteral("Renew the passport"));
            QWidget *chip = bar->composer()->chip(attribute);
            ASSERT_NE(chip, nullptr);
            QTest::mouseClick(chip, Qt::LeftButton);
        });
}

} // namespace
