// The routed pages as a person sees them, in light and dark, under build/screens.
#include "app/components/feedback/ui/not_found_page.h"
#include "app/features/navigation/ui/start_placeholder.h"
#include "app/features/navigation/ui/task_view_placeholder.h"
#include "app/features/onboarding/ui/onboarding_screen.h"
#include "app/features/onboarding/ui/welcome_content.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/router.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PageRenders : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. It has to come first because Qt allows no
    // widget to be made before the application object exists.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
};

// Sets just the id and the title, which is all the list of titles needs.
models::Task task(const QString &id, const QString &title)
{
    models::Task t;
    t.id = id;
    t.title = title;
    return t;
}

} // namespace

TEST_F(PageRenders, StartPlaceholderWithItsSpinner)
{
    // The last callback waits 100 ms beyond the spinner's delay, since a picture taken earlier
    // would show the page without it.
    screen_shots::renderInBothThemes(
        QStringLiteral("route_start_placeholder"), {720, 480},
        [](QWidget *window) { window->layout()->addWidget(new navigation::StartPlaceholder); },
        [] { QTest::qWait(navigation::StartPlaceholder::kSpinnerDelayMs + 100); });
}

TEST_F(PageRenders, OnboardingAtBothSidesOfTheWideRule)
{
    // 719 is the widest narrow layout and 720 the narrowest wide one, so the pictures show both
    // sides of the switch.
    for (int width : {719, 720}) {
        toolkit::state::Container container;
        onboarding::WelcomeView *shown = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("route_onboarding_%1").arg(width), {width, 1000},
            [&](QWidget *window) {
                auto *page = new onboarding::OnboardingFinishPage(container);
                window->layout()->addWidget(page);
                shown = page->content();
            });
        // Shows that the callback ran. The pointer is compared and never followed, because the
        // window that owned the page may be gone by now.
        ASSERT_NE(shown, nullptr);
    }
    // The rule itself, on the content's own width.
    onboarding::WelcomeView view({QStringLiteral("Done"), [] {}});
    view.resize(719, 900);
    // Shown before the second resize, because Qt delivers a resize to a visible widget at once but
    // holds it back for a hidden one. That is why isWide can be asked straight after the call.
    view.show();
    EXPECT_FALSE(view.isWide());
    EXPECT_EQ(view.headline()->text(), QStringLiteral("Everything you are working on, and how it all connects."));
    view.resize(720, 900);
    EXPECT_TRUE(view.isWide());
    // The wide form breaks the headline with a line separator where the narrow form has a space,
    // so the two texts differ by one character.
    EXPECT_EQ(view.headline()->text(), QStringLiteral("Everything you are working on,") + QChar::LineSeparator
                                           + QStringLiteral("and how it all connects."));
}

TEST_F(PageRenders, NotFound)
{
    screen_shots::renderInBothThemes(QStringLiteral("route_not_found"), {720, 480}, [](QWidget *window) {
        auto *router = new toolkit::router::Router({});
        window->layout()->addWidget(router);
        // Installed before going anywhere. The router has an empty table, so any location ends on
        // this page.
        feedback::useNotFoundPage(*router);
        router->go(QStringLiteral("/nowhere"));
    });
}

TEST_F(PageRenders, TodayPlaceholderListsItsTitles)
{
    toolkit::state::Container container;
    // Overridden before the page is built, so that it finds these three titles from the start. The
    // container stands outside the callback and so outlives the page that uses it.
    container.overrideValue(task_views::todayTasksProvider,
                            QList<models::Task>{task(QStringLiteral("t1"), QStringLiteral("Call the plumber")),
                                                task(QStringLiteral("t2"), QStringLiteral("Send the invoice to Ada")),
                                                task(QStringLiteral("t3"), QStringLiteral("Water the plants"))});
    navigation::TaskViewPlaceholder *shown = nullptr;
    screen_shots::renderInBothThemes(QStringLiteral("route_today_placeholder"), {720, 480}, [&](QWidget *window) {
        shown = new navigation::TaskViewPlaceholder(container, navigation::TaskView::today, QStringLiteral("Today"));
        window->layout()->addWidget(shown);
    });
    ASSERT_NE(shown, nullptr);
}
