/*
 * Starts a router on a location that no route matches and checks that the error page uses the
 * theme's text styles and that its button leads to the day's tasks.
 */
#include "app/components/feedback/ui/not_found_page.h"

#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include "toolkit/router/router.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace toolkit::router;

TEST(NotFoundPage, ShowsTheEmptyStateInTheThemesRolesAndGoesToToday)
{
    const PageBuilder today = [](const RouteState &) { return new QLabel(QStringLiteral("Today")); };
    // The single route is the button's target, so the unknown start location has nothing to match.
    RouterOptions options;
    options.initialLocation = QStringLiteral("/no/such/page");
    Router router({Route::page(RoutePattern(QStringLiteral("/tasks/today")), PageKind::standard, today)},
                  options);
    // Installed before start(), because the page for the start location is read right after it.
    feedback::useNotFoundPage(router);
    router.resize(600, 480);
    router.start();

    QWidget *page = router.currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("routeErrorPage"));
    // Sizes, weight and colour are compared with the theme's own roles, so a change of theme
    // values does not break the test.
    const theme::TextRoles &roles = theme::tokensOf(&router).text;
    const auto *title = page->findChild<theme::TextLabel *>(QStringLiteral("routeErrorTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Page not found"));
    EXPECT_EQ(title->style().size, roles.emptyStateTitle.size);
    EXPECT_EQ(title->style().weight, roles.emptyStateTitle.weight);
    const auto *message = page->findChild<theme::TextLabel *>(QStringLiteral("routeErrorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->style().color, roles.emptyStateBody.color);
    EXPECT_FALSE(page->findChild<QLabel *>(QStringLiteral("routeErrorIcon"))->pixmap().isNull());

    // The click must change the router's location, not just the page shown.
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("routeErrorButton")), Qt::LeftButton);
    EXPECT_EQ(router.location(), QStringLiteral("/tasks/today"));
}

} // namespace
