// What a screen reader finds as a person goes through the running program: on every screen of
// the route table, in the narrow window's drawer and in the sidebar's menus, each control has its
// role and name, painted lists expose their rows, and menu entries are no check boxes.

#include "tests/flows/flow_test.h"

#include "app/features/navigation/ui/app_router.h"
#include "runner/host_window.h"
#include "tests/support/accessibility_check.h"
#include "toolkit/router/router.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>

namespace flows {
namespace {

class ScreenReaderFlow : public FlowTest {
protected:
    // The faults in the window and in the pop-ups and dialogs over it.
    QStringList faultsShown(const QString &where)
    {
        QStringList out;
        QList<QWidget *> roots{window()};
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != window() && top->isVisible())
                roots.append(top);
        for (QWidget *root : roots)
            for (const QString &fault : accessibility_check::faultsUnder(root))
                out << where + QStringLiteral(": ") + fault;
        return out;
    }
    // As a link goes there; a route that leads on elsewhere is looked at where it leads.
    void visit(const QString &target)
    {
        toolkit::router::Router *router = navigation::appRouterOf(container());
        ASSERT_NE(router, nullptr);
        router->go(target);
        // The sign-in routes lead a signed-in person on to Today at once.
        (void)waitUntil([&] { return location() == target; }, std::chrono::milliseconds(400));
        settle(std::chrono::milliseconds(100));
    }
};

TEST_P(ScreenReaderFlow, EveryScreenTheDrawerAndTheSidebarsMenus)
{
    createAccount();
    const QString area = create(QStringLiteral("/areas"), Json{{"name", "Work"}});
    const QString project = create(QStringLiteral("/projects"), Json{{"name", "Launch"}, {"area_id", area.toStdString()}});
    signInThroughApi();
    QStringList found;
    for (const QString &location : accessibility_check::routeLocations(area, project)) {
        visit(location);
        found << faultsShown(location);
    }

    visit(QStringLiteral("/tasks/today"));
    if (QWidget *list = find(QStringLiteral("sidebarList"))) {
        auto *area = qobject_cast<QAbstractScrollArea *>(list);
        ASSERT_NE(area, nullptr);
        for (const QString &name : {QStringLiteral("Work, Area"), QStringLiteral("Launch")}) {
            const std::optional<AccessibleItem> row = waitForItem(list, name);
            ASSERT_TRUE(row);
            const QPoint at = area->viewport()->mapFrom(list, row->rect.center());
            QTest::mouseClick(area->viewport(), Qt::RightButton, Qt::NoModifier, at);
            settle(std::chrono::milliseconds(150));
            found << faultsShown(name + QStringLiteral(" menu"));
            key(Qt::Key_Escape);
            settle(std::chrono::milliseconds(150));
        }
        // The account menu and Go to…, from the sidebar's foot.
        for (const QString &name : {QStringLiteral("accountButton"), QStringLiteral("Go to\u2026")}) {
            click(waitFor(name));
            settle(std::chrono::milliseconds(150));
            found << faultsShown(name);
            key(Qt::Key_Escape);
            settle(std::chrono::milliseconds(150));
        }
    } else {
        click(QStringLiteral("Open navigation"));
        ASSERT_NE(waitFor(QStringLiteral("navRowList")), nullptr);
        settle(std::chrono::milliseconds(150));
        found << faultsShown(QStringLiteral("the drawer"));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

VARNOSET_FLOW_WIDTHS(ScreenReaderFlow);

} // namespace
} // namespace flows
