// The people and organizations lists, offscreen at 1280 × 900: 5,000 people in 300 organizations
// to the first painted people screen (target under 30 ms) and a keystroke in its search, filtered
// and painted again (target under 8 ms); a tree of 2,000 organizations built again and painted
// after one of them changed (target under 10 ms); and a dragged organization moving onto the next
// row, painted again (target under 2 ms).
#include "bench/bench_client.h"
#include "bench/bench_services.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/people/ui/organizations_screen.h"
#include "app/features/people/ui/people_list_view.h"
#include "app/features/people/ui/people_screen.h"
#include "app/features/task_views/state/list_preferences.h"

#include <QPaintEvent>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Organization;
using models::PersonWithOrg;
using people::PeopleListRow;

constexpr int kRounds = 10;

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchPeopleSignedOut"), ts::Life::Kept);

QString idOf(char kind, int i)
{
    return QStringLiteral("00000000-0000-4000-%1000-%2").arg(QLatin1Char(kind)).arg(i, 12, 10, QLatin1Char('0'));
}

const QStringList kFirstNames = {QStringLiteral("Ada"),   QStringLiteral("Tom"),   QStringLiteral("Grace"),
                                 QStringLiteral("Linus"), QStringLiteral("Marie"), QStringLiteral("Alan"),
                                 QStringLiteral("Edsger"), QStringLiteral("Barbara")};

// Every seventh organization sits below an earlier one, so `parents` turns the list into a tree.
QList<Organization> makeOrganizations(int count, bool parents)
{
    QList<Organization> out;
    for (int i = 0; i < count; ++i) {
        Organization organization;
        organization.id = idOf('8', i);
        organization.name = QStringLiteral("Organization %1").arg((i * 7919) % count);
        organization.domain = QStringLiteral("org%1.example").arg(i);
        if (i % 4 == 0)
            organization.color = QStringLiteral("#B0432A");
        if (i % 5 == 0)
            organization.icon = QStringLiteral("61813");
        if (parents && i % 7 == 6)
            organization.parentOrganizationId = idOf('8', i / 2);
        organization.createdAt = models::Timestamp::utc(2026, 1, 1).addSeconds(i * 60);
        organization.updatedAt = organization.createdAt;
        out.append(organization);
    }
    return out;
}

// Spread over the organizations, one in seventeen without one.
QList<PersonWithOrg> makePeople(int count, const QList<Organization> &organizations)
{
    QList<PersonWithOrg> out;
    for (int i = 0; i < count; ++i) {
        PersonWithOrg person;
        person.id = idOf('9', i);
        person.name = QStringLiteral("%1 Person%2").arg(kFirstNames.at(i % kFirstNames.size())).arg(i);
        person.email = QStringLiteral("person%1@example.com").arg(i);
        if (i % 3 == 0)
            person.role = QStringLiteral("Engineer");
        if (i % 17 != 0) {
            const Organization &organization = organizations.at(i % organizations.size());
            person.organizationId = organization.id;
            person.organizationName = organization.name;
        }
        person.createdAt = models::Timestamp::utc(2026, 1, 1).addSeconds(i * 60);
        person.updatedAt = person.createdAt;
        out.append(person);
    }
    return out;
}

// A bare window's state: the lists given, signed out, the stores local.
struct Stage {
    QTemporaryDir dir;
    std::unique_ptr<toolkit::prefs::PreferenceStore> store;
    ts::Container c;

    Stage(const QList<Organization> &organizations, const QList<PersonWithOrg> &people)
        : store(std::make_unique<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json"))))
    {
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return *store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        bench_services::useAlwaysOnline(c);
        c.overrideValue(core::sync::signedInProvider, false);
        // The lists' own loads, with no server to ask, end first; the lists given replace them.
        const auto settle = [](const auto &, const auto &) {};
        const ts::Subscription loadingOrganizations = c.listen(storage::organizationsProvider, settle);
        const ts::Subscription loadingPeople = c.listen(storage::peopleProvider, settle);
        bench_client::pumpUntil([&] {
            return !c.read(storage::organizationsProvider).isLoading() && !c.read(storage::peopleProvider).isLoading();
        });
        c.notifier(storage::organizationsProvider).setList(organizations);
        c.notifier(storage::peopleProvider).setList(people);
        c.flush();
    }
};

// Counts the list's paints, so a figure that painted nothing says so.
class PaintCount final : public QObject {
public:
    int paints = 0;
    QRect last;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent *>(event)->rect();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The event loop's turns until the list painted what asked to be painted (a refresh waits for
// one turn, its paint for the next). `what`: a figure that must paint, said when it did not.
void painted(PaintCount &count, const char *what)
{
    const int before = count.paints;
    for (int turn = 0; turn < 4 && count.paints == before; ++turn)
        QApplication::processEvents();
    if (what && count.paints == before)
        std::printf("%s painted nothing\n", what);
}

template<typename Screen>
double firstPaint(Stage &stage, std::unique_ptr<Screen> &screen, PaintCount &count)
{
    bench_timings::CpuTimer timer;
    timer.start();
    screen = std::make_unique<Screen>(stage.c);
    screen->list()->viewport()->installEventFilter(&count);
    screen->resize(1280, 900);
    screen->show();
    painted(count, "the first frame");
    return timer.ms();
}

void peopleList()
{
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
        shownRows = screen->list()->rowCount();
        screen->toggleSearch();
        QApplication::processEvents();
        // Narrowing letter by letter, then taking them back.
        const QString typed = QStringLiteral("ada person1");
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
        if (screen->form() != people::OrganizationsForm::tree) {
            std::printf("the organizations did not show as a tree\n");
            return;
        }
        shownRows = screen->list()->rowCount();
        for (int change = 0; change < 5; ++change) {
            Organization renamed = organizations.at(100 * change + 3);
            renamed.name += QStringLiteral(" (renamed %1)").arg(round);
            bench_timings::CpuTimer timer;
            timer.start();
            stage.c.notifier(storage::organizationsProvider).replaceLocal(renamed);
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
        const people::OrganizationDrag drag{list->rows().at(0).organization.id, std::nullopt};
        for (int row = 1; row < 12 && row < list->rowCount(); ++row) {
            bench_timings::CpuTimer timer;
            timer.start();
            list->hoverDrop(list->resolveDrop(drag, list->rowRect(row).center()));
            painted(count, "a drag hover");
            hovers.push_back(timer.ms());
        }
        list->hoverDrop(std::nullopt);
    }
    bench_timings::printMedianAndWorst("a dragged organization onto the next row, painted again", std::move(hovers),
                                       2.0);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {peopleList, organizationTree, dragHover});
}
