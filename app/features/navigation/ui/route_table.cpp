/*
 * Keeps the application's routes as rows in one static list and turns them into the router's
 * table. buildRouteTable goes through the rows in order and makes a redirect or a page of each; a
 * page uses the build function a module registered for the same pattern, or else a placeholder.
 * Registered routes whose pattern was not used up by a page row follow at the end. Page builders
 * and the chat redirect hold on to the container by reference, so it has to outlive the table.
 */
#include "app/features/navigation/ui/route_table.h"

#include "app/features/assistant/assistant_module.h"
#include "app/features/navigation/ui/placeholder_page.h"
#include "app/features/navigation/ui/start_placeholder.h"
#include "app/features/navigation/ui/task_view_placeholder.h"
#include "app/features/navigation/ui/upcoming_page.h"
#include "toolkit/router/route_registry.h"

#include <QTimer>

namespace navigation {

namespace ts = toolkit::state;
using toolkit::router::PageKind;
using toolkit::router::ParamRule;
using toolkit::router::Route;
using toolkit::router::RoutePattern;
using toolkit::router::RouteState;

namespace {

// These rows use the sign-in frame; the other three helpers use the shell frame.
RouteRow signIn(QString pattern, QString title)
{
    return {std::move(pattern), kSignInFrame, PageKind::standard, std::move(title), std::nullopt};
}

RouteRow instant(QString pattern, QString title)
{
    return {std::move(pattern), kShellFrame, PageKind::instant, std::move(title), std::nullopt};
}

// Differs from instant() only in the page kind. Not every pattern with a parameter uses it:
// "/filters/:id" and "/settings/help/:slug" are instant rows.
RouteRow detail(QString pattern, QString title)
{
    return {std::move(pattern), kShellFrame, PageKind::detail, std::move(title), std::nullopt};
}

// The title stays empty and the kind has no effect, since buildRouteTable makes a redirect from
// the pattern, the target and the frame alone.
RouteRow redirect(QString pattern, QString target)
{
    return {std::move(pattern), kShellFrame, PageKind::standard, {}, std::move(target)};
}

const QString kToday = QStringLiteral("/tasks/today");

// Looks up the whole pattern text, so "/tasks/inbox" gives the inbox view while "/tasks/:id" and
// "/tasks" give nothing.
std::optional<TaskView> taskViewOf(const QString &pattern)
{
    static const QHash<QString, TaskView> views{
        {QStringLiteral("/tasks/today"), TaskView::today},
        {QStringLiteral("/tasks/inbox"), TaskView::inbox},
        {QStringLiteral("/tasks/tomorrow"), TaskView::tomorrow},
        {QStringLiteral("/tasks/next7days"), TaskView::next7days},
        {QStringLiteral("/tasks/someday"), TaskView::someday},
        {QStringLiteral("/tasks/completed"), TaskView::completed},
    };
    const auto it = views.find(pattern);
    return it == views.end() ? std::nullopt : std::optional(*it);
}

toolkit::router::PageBuilder placeholderFor(ts::Container &container, const RouteRow &row)
{
    if (row.pattern == QStringLiteral("/"))
        return [](const RouteState &) -> QWidget * { return new StartPlaceholder; };
    // The view and the title are copied into the builder, because it runs at navigation time, long
    // after the local optional is gone.
    if (const std::optional<TaskView> view = taskViewOf(row.pattern))
        return [&container, view = *view, title = row.title](const RouteState &) -> QWidget * {
            return new TaskViewPlaceholder(container, view, title);
        };
    if (row.pattern == QStringLiteral("/tasks/:id"))
        return [&container](const RouteState &state) -> QWidget * {
            // The id is read when the page is built, so one table entry serves every task.
            return new TaskDetailPlaceholder(container, state.param(QStringLiteral("id")));
        };
    if (const std::optional<UpcomingPlace> place = upcomingPlaceOf(row.pattern))
        return [&container, place = *place](const RouteState &) -> QWidget * {
            return new UpcomingPage(container, place);
        };
    return [&container, title = row.title](const RouteState &) -> QWidget * {
        return new PlaceholderPage(container, title);
    };
}

// A module's page finds the window's container through toolkit::router::pageContainer().
toolkit::router::PageBuilder inContainer(ts::Container &container, toolkit::router::PageBuilder build)
{
    // The scope has to stay alive for the whole call of build, since the page looks its container
    // up while it is being constructed. It ends once the page has been returned.
    return [&container, build = std::move(build)](const RouteState &state) {
        const toolkit::router::PageContainerScope scope(container);
        return build(state);
    };
}

} // namespace

// Built on the first call and then shared, so the reference stays valid. buildRouteTable keeps
// this order, in which fixed paths such as "/tasks/today" stand before the parameter pattern
// "/tasks/:id" that has the same number of segments. A module's route is matched to a row by the
// exact text of the pattern, so changing a pattern here separates it from its page.
const QList<RouteRow> &routeRows()
{
    static const QList<RouteRow> rows{
        signIn(QStringLiteral("/"), QStringLiteral("Varnoset")),
        signIn(QStringLiteral("/login"), QStringLiteral("Sign in")),
        signIn(QStringLiteral("/register"), QStringLiteral("Create account")),
        signIn(QStringLiteral("/onboarding"), QStringLiteral("Welcome")),
        redirect(QStringLiteral("/home"), kToday),
        redirect(QStringLiteral("/tasks"), kToday),
        instant(QStringLiteral("/tasks/today"), QStringLiteral("Today")),
        instant(QStringLiteral("/tasks/inbox"), QStringLiteral("Inbox")),
        instant(QStringLiteral("/tasks/tomorrow"), QStringLiteral("Tomorrow")),
        instant(QStringLiteral("/tasks/next7days"), QStringLiteral("Next 7 Days")),
        instant(QStringLiteral("/tasks/someday"), QStringLiteral("Someday")),
        instant(QStringLiteral("/tasks/completed"), QStringLiteral("Completed")),
        detail(QStringLiteral("/tasks/:id"), QStringLiteral("Task")),
        detail(QStringLiteral("/dates/:date"), QStringLiteral("Date")),
        instant(QStringLiteral("/notes"), QStringLiteral("Notes")),
        detail(QStringLiteral("/notes/:id"), QStringLiteral("Note")),
        instant(QStringLiteral("/journal"), QStringLiteral("Journal")),
        instant(QStringLiteral("/people"), QStringLiteral("People")),
        detail(QStringLiteral("/people/:id"), QStringLiteral("Person")),
        instant(QStringLiteral("/organizations"), QStringLiteral("Organizations")),
        detail(QStringLiteral("/organizations/:id"), QStringLiteral("Organization")),
        detail(QStringLiteral("/projects/:id"), QStringLiteral("Project")),
        detail(QStringLiteral("/areas/:id"), QStringLiteral("Area")),
        instant(QStringLiteral("/tags"), QStringLiteral("Tags")),
        detail(QStringLiteral("/tags/:id"), QStringLiteral("Tag")),
        instant(QStringLiteral("/filters/:id"), QStringLiteral("Filter")),
        instant(QStringLiteral("/calendar"), QStringLiteral("Calendar")),
        instant(QStringLiteral("/goals"), QStringLiteral("Goals")),
        detail(QStringLiteral("/goals/:id"), QStringLiteral("Goal")),
        instant(QStringLiteral("/habits"), QStringLiteral("Habits")),
        detail(QStringLiteral("/habits/:id"), QStringLiteral("Habit")),
        instant(QStringLiteral("/favorites"), QStringLiteral("Favorites")),
        instant(QStringLiteral("/graph"), QStringLiteral("Graph")),
        instant(QStringLiteral("/memories/manage"), QStringLiteral("Manage memories")),
        instant(QStringLiteral("/memories"), QStringLiteral("Looking Back")),
        redirect(QStringLiteral("/chat"), kToday),
        instant(QStringLiteral("/settings"), QStringLiteral("Settings")),
        instant(QStringLiteral("/settings/action-permissions"), QStringLiteral("Action permissions")),
        instant(QStringLiteral("/settings/sidebar"), QStringLiteral("Sidebar")),
        instant(QStringLiteral("/settings/bottom-bar"), QStringLiteral("Bottom bar")),
        instant(QStringLiteral("/settings/quick-add"), QStringLiteral("Quick add")),
        instant(QStringLiteral("/settings/welcome"), QStringLiteral("Welcome")),
        instant(QStringLiteral("/settings/archived-projects"), QStringLiteral("Archived projects")),
        instant(QStringLiteral("/settings/archived-people"), QStringLiteral("Archived people")),
        instant(QStringLiteral("/settings/archived-organizations"), QStringLiteral("Archived organizations")),
        instant(QStringLiteral("/settings/archived-goals"), QStringLiteral("Archived goals")),
        instant(QStringLiteral("/settings/archived-habits"), QStringLiteral("Archived habits")),
        instant(QStringLiteral("/settings/archived-notes"), QStringLiteral("Archived notes")),
        instant(QStringLiteral("/settings/knowledge"), QStringLiteral("Knowledge")),
        instant(QStringLiteral("/settings/import/ticktick"), QStringLiteral("Import from TickTick")),
        instant(QStringLiteral("/settings/help"), QStringLiteral("Help")),
        instant(QStringLiteral("/settings/help/:slug"), QStringLiteral("Help topic")),
        instant(QStringLiteral("/statistics"), QStringLiteral("Statistics")),
        instant(QStringLiteral("/analytics/yearly"), QStringLiteral("Yearly summary")),
        instant(QStringLiteral("/profile"), QStringLiteral("Profile")),
        instant(QStringLiteral("/profile/sessions"), QStringLiteral("Sessions")),
    };
    return rows;
}

// Gives each known parameter its rule by looking for its name in the pattern: "/dates/:date" gets
// the local date rule under "date", and "/notes" gets no rules at all. A parameter with a new name
// needs its own test here to be given a rule.
RoutePattern patternOf(const QString &pattern)
{
    QHash<QString, ParamRule> rules;
    if (pattern.contains(QStringLiteral("/:id")))
        rules.insert(QStringLiteral("id"), ParamRule::idToken());
    if (pattern.contains(QStringLiteral("/:date")))
        rules.insert(QStringLiteral("date"), ParamRule::localDate());
    if (pattern.contains(QStringLiteral("/:slug")))
        rules.insert(QStringLiteral("slug"), ParamRule::slug());
    return RoutePattern(pattern, std::move(rules));
}

QList<Route> buildRouteTable(ts::Container &container, const QList<Route> &registered)
{
    // Holds pointers into `registered`, which stays unchanged during the call. When two routes
    // share a pattern, the later one is used for the row.
    QHash<QString, const Route *> byPattern;
    for (const Route &route : registered)
        byPattern.insert(route.pattern.text(), &route);

    QList<Route> table;
    // Enough for every row plus every registered route, the most the table can hold.
    table.reserve(routeRows().size() + registered.size());
    for (const RouteRow &row : routeRows()) {
        // Handled before the plain redirects, although its row is one too, because following it
        // must also ask for the assistant panel.
        if (row.pattern == QStringLiteral("/chat")) {
            Route chat = Route::redirectTo(patternOf(row.pattern), kToday, row.frame);
            // Replaces the fixed redirect with one that runs when the route is visited. It returns
            // the Today path in both cases; without an available assistant that is all it does.
            chat.redirect = [&container](const RouteState &) -> std::optional<QString> {
                if (container.read(assistant::aiAssistantAvailableProvider)) {
                    // The timer fires after this callback has returned, on a later turn of the
                    // event loop, so the container has to live on until then.
                    ts::Container *target = &container;
                    // After the next frame, beside whatever screen is shown then.
                    QTimer::singleShot(0, [target] {
                        target->notifier(assistant::pendingAiPanelOpenProvider).set(true);
                    });
                }
                return kToday;
            };
            table.append(std::move(chat));
            continue;
        }
        // Redirect rows take nothing out of byPattern, so a module's route for such a pattern is
        // still there for the last loop and lands after the table's own redirect.
        if (row.redirectTo) {
            table.append(Route::redirectTo(patternOf(row.pattern), *row.redirectTo, row.frame));
            continue;
        }
        // take() also removes the entry, so that what remains afterwards is just what no page row
        // has used. It gives null for a pattern nobody registered; a registered route without a
        // build function also falls back to the placeholder, and is not added again below.
        const Route *own = byPattern.take(row.pattern);
        toolkit::router::PageBuilder build = own && own->build ? inContainer(container, own->build)
                                                               : placeholderFor(container, row);
        // Only the build function comes from the module. The page kind and the frame are the
        // row's, whatever the registered route says.
        table.append(Route::page(patternOf(row.pattern), row.kind, std::move(build), row.frame));
    }
    // A module's route for a pattern the table does not have keeps its own place after it.
    for (const Route &route : registered)
        if (byPattern.contains(route.pattern.text())) {
            // A copy, as `registered` is const. It keeps its own kind and frame, and its build
            // function, if it has one, is wrapped like those above. Looping over `registered` and
            // not over the hash keeps the order of registration, which a QHash would lose.
            Route extra = route;
            if (extra.build)
                extra.build = inContainer(container, extra.build);
            table.append(std::move(extra));
        }
    return table;
}

} // namespace navigation
