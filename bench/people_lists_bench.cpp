// The people and organizations lists, offscreen at 1280 × 900: 5,000 people in 300 organizations
// to the first painted people screen (target under 30 ms) and a keystroke in its search, filtered
// and painted again (target under 8 ms); a tree of 2,000 organizations built again and painted
// after one of them changed (target under 10 ms); and a dragged organization moving onto the next
// row, painted again (target under 2 ms).
#include "bench/people_bench_stage.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/features/people/ui/organizations_screen.h"
#include "app/features/people/ui/people_list_view.h"
#include "app/features/people/ui/people_screen.h"

#include <memory>
#include <vector>

namespace {

using namespace people_bench;
using people::PeopleListRow;

// Measures from real paint events: a counter sits as an event filter on the list's viewport, and
// each timed step runs the event loop until that counter moves or four turns have passed. Each
// round gets its own state and screen, so edits and queries do not carry over. Whatever prepares a
// step, such as making the data, loading the state or opening the search, stays outside the timer.
// The screen is built on the state's container and must go before it.
constexpr int kRounds = 10;

template<typename Screen>
double firstPaint(Stage &stage, std::unique_ptr<Screen> &screen, PaintCount &count)
{
    bench_timings::CpuTimer timer;
    timer.start();
    screen = std::make_unique<Screen>(stage.c);
    // Installed before the screen is shown, otherwise the first paint could pass uncounted and the
    // wait would run on.
    screen->list()->viewport()->installEventFilter(&count);
    screen->resize(1280, 900);
    screen->show();
    painted(count, "the first frame");
    return timer.ms();
}

void peopleList()
{
    // Made without parents, so the groups come from a flat list.
    const QList<Organization> organizations = makeOrganizations(300, false);
    const QList<PersonWithOrg> people = makePeople(5000, organizations);
    std::vector<double> first;
    std::vector<double> keystrokes;
    int shownRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        Stage stage(organizations, people);
        std::unique_ptr<people::PeopleListScreen> screen;
        PaintCount count;
        first.push_back(firstPaint(stage, screen, count));
        // Counts the group headers as well as the people. The number printed at the end is the
        // last round's.
        shownRows = screen->list()->rowCount();
        // The search is opened and its events are handled here, so that the first keystroke does
        // not pay for them.
        screen->toggleSearch();
        QApplication::processEvents();
        // Narrowing letter by letter, then taking them back.
        const QString typed = QStringLiteral("ada person1");
        // The text has 11 characters, which gives 11 growing prefixes and then 11 shrinking ones
        // down to an empty query: 22 samples a round, 220 in all. Person 16 is named "Ada
        // Person16", since 16 % 8 = 0 picks the first name.
        QStringList steps;
        for (int n = 1; n <= typed.size(); ++n)
            steps << typed.left(n);
        for (int n = typed.size() - 1; n >= 0; --n)
            steps << typed.left(n);
        for (const QString &text : steps) {
            bench_timings::CpuTimer timer;
            timer.start();
            screen->setQuery(text);
            // A query that keeps everyone, after one that did, changes nothing on screen.
            painted(count, nullptr);
            // Steps that painted nothing are kept too; their time is that of the four event loop
            // turns.
            keystrokes.push_back(timer.ms());
        }
    }
    std::printf("(%d rows with the group headers)\n", shownRows);
    bench_timings::printMedianAndWorst("5,000 people in 300 organizations to the first painted people screen",
                                       std::move(first), 30.0);
    bench_timings::printMedianAndWorst("a keystroke in the people search, filtered and painted again",
                                       std::move(keystrokes), 8.0);
}

void organizationTree()
{
    const QList<Organization> organizations = makeOrganizations(2000, true);
    std::vector<double> rebuilds;
    int shownRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        Stage stage(organizations, {});
        std::unique_ptr<people::OrganizationsScreen> screen;
        PaintCount count;
        (void)firstPaint(stage, screen, count);
        // The figure is about the tree, so any other form ends the benchmark without printing a
        // time.
        if (screen->form() != people::OrganizationsForm::tree) {
            std::printf("the organizations did not show as a tree\n");
            return;
        }
        shownRows = screen->list()->rowCount();
        for (int change = 0; change < 5; ++change) {
            // Picks 3, 103, 203, 303 and 403. None of them leaves remainder 6 when divided by 7,
            // so all five are top-level organizations. The copy comes from the untouched list, so
            // a name carries a single suffix.
            Organization renamed = organizations.at(100 * change + 3);
            renamed.name += QStringLiteral(" (renamed %1)").arg(round);
            bench_timings::CpuTimer timer;
            timer.start();
            stage.c.notifier(storage::organizationsProvider).replaceLocal(renamed);
            // The derived state is settled before the event loop runs, so the paint that follows
            // can show the renamed organization.
            stage.c.flush();
            painted(count, "the tree");
            rebuilds.push_back(timer.ms());
        }
    }
    std::printf("(%d rows in the tree)\n", shownRows);
    bench_timings::printMedianAndWorst("a tree of 2,000 organizations built again and painted", std::move(rebuilds),
                                       10.0);
}

void dragHover()
{
    const QList<Organization> organizations = makeOrganizations(300, true);
    std::vector<double> hovers;
    for (int round = 0; round < kRounds; ++round) {
        Stage stage(organizations, {});
        std::unique_ptr<people::OrganizationsScreen> screen;
        PaintCount count;
        (void)firstPaint(stage, screen, count);
        people::PeopleListView *list = screen->list();
        // The first row is the one dragged, which is why the hovering below starts at row 1.
        const people::OrganizationDrag drag{list->rows().at(0).organization.id, std::nullopt};
        // Up to 11 rows a round, fewer when the list is shorter. Each step moves to a new row, so
        // the drop mark has to be painted again.
        for (int row = 1; row < 12 && row < list->rowCount(); ++row) {
            bench_timings::CpuTimer timer;
            timer.start();
            // Both halves of a mouse move are timed: finding the drop target under the row's
            // centre, and showing it.
            list->hoverDrop(list->resolveDrop(drag, list->rowRect(row).center()));
            painted(count, "a drag hover");
            hovers.push_back(timer.ms());
        }
        // Ends the hover before the screen is destroyed.
        list->hoverDrop(std::nullopt);
    }
    bench_timings::printMedianAndWorst("a dragged organization onto the next row, painted again", std::move(hovers),
                                       2.0);
}

} // namespace

// The three benchmarks share nothing but the helpers, so each can be run or dropped without the
// others.
int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {peopleList, organizationTree, dragHover});
}
