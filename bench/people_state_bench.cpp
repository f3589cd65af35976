// The people state against a varnoset-server of its own holding 5,000 people in 300
// organizations: GET "/people" of all of them as the client asks for it (target under 30 ms);
// one edited person through the people list to the active and archived lists, the count per
// organization and one organization's people (target under 2 ms); and the parent candidates of an
// organization among 2,000 (target under 1 ms).
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_config.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/features/people/people_module.h"
#include "bench/bench_client.h"
#include "bench/bench_services.h"
#include "bench/local_server.h"
#include "bench/timings.h"
#include "toolkit/async/detached.h"
#include "toolkit/json/json.h"
#include "toolkit/memory/allocator.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/watch.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using toolkit::json::Json;

// Runs in two parts: the parent candidates are computed from a list made in memory, and the rest
// works against a server started for the run. That server is filled over HTTP with one account,
// and the token, user id and organization ids from the seeding are passed on to the later steps.
// The list request is timed with a plain HTTP client. The edit is timed with the application's own
// state: a cache, a token and a client are put into a container, the people are loaded through it,
// and one person at a time is replaced locally. If the server does not start or refuses the data,
// the run ends with exit code 1.
constexpr int kPeople = 5000;
constexpr int kOrganizations = 300;
// Used only by the part in memory; the server never holds this many.
constexpr int kCandidateOrganizations = 2000;

// The ids are chosen on this side and sent along, so the seeding can refer to a record without
// reading it back from the reply. The braces are left off to give the plain form of the id.
std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// What later steps need from the seeding: the token authorizes requests, the user id becomes the
// cache's scope, and the organization ids stay in the order they were made.
struct Seeded {
    QString token;
    QString userId;
    std::vector<std::string> organizations;
};

// An account with 300 organizations (every tenth below another) and 5,000 people spread over
// them, some without one and every twentieth archived.
std::optional<Seeded> seed(httplib::Client &http)
{
    const Json account = {{"email", "people@example.com"}, {"password", "correct-horse-9"}, {"display_name", "Bench"}};
    const auto registered = http.Post("/auth/register", toolkit::json::dump(account), "application/json");
    // The result is empty when no reply arrived, so it is tested before the status is read.
    if (!registered || registered->status != 201)
        return std::nullopt;
    const Json session = toolkit::json::tryParse(std::string_view(registered->body)).value_or(Json());
    Seeded out;
    out.token = QString::fromStdString(session["access_token"].get<std::string>());
    out.userId = QString::fromStdString(session["user"]["id"].get<std::string>());
    const httplib::Headers auth = {{"Authorization", "Bearer " + out.token.toStdString()}};
    for (int i = 0; i < kOrganizations; ++i) {
        const std::string id = newId();
        // 7919 shares no factor with 300, so every name is used once but out of order:
        // organization 1 is called "Organization 119" and organization 2 "Organization 238".
        Json body{{"id", id}, {"name", "Organization " + std::to_string((i * 7919) % kOrganizations)},
                  {"domain", "org" + std::to_string(i) + ".example"}};
        // Number 9 goes below 0, 19 below 10 and so on. The parent was made nine steps earlier, so
        // its id is already in the list and known to the server.
        if (i % 10 == 9)
            body["parent_organization_id"] = out.organizations[std::size_t(i - 9)];
        const auto made = http.Post("/organizations", auth, toolkit::json::dump(body), "application/json");
        if (!made || made->status != 201)
            return std::nullopt;
        // Added only after the server accepted it, so the list holds no id that was refused.
        out.organizations.push_back(id);
    }
    for (int i = 0; i < kPeople; ++i) {
        const std::string id = newId();
        Json body{{"id", id}, {"name", "Person " + std::to_string(i)},
                  {"email", "person" + std::to_string(i) + "@example.com"}, {"role", "Role"}};
        // Multiples of 17 stay without an organization, 295 of the 5,000. The others go round the
        // 300 in turn: person 301 lands in organization 1.
        if (i % 17 != 0)
            body["organization_id"] = out.organizations[std::size_t(i % kOrganizations)];
        const auto made = http.Post("/people", auth, toolkit::json::dump(body), "application/json");
        if (!made || made->status != 201)
            return std::nullopt;
        // Archiving is a request of its own after the person exists; it applies to 250 of them.
        if (i % 20 == 0)
            (void)http.Post("/people/" + id + "/archive", auth, "", "application/json");
    }
    return out;
}

// As a client that takes the body as it is, and as the application's client asks for it (gzip,
// undone again on this side).
void timeTheList(httplib::Client &http, const Seeded &seeded)
{
    for (const char *encoding : {"identity", "gzip"}) {
        const httplib::Headers asked = {{"Authorization", "Bearer " + seeded.token.toStdString()},
                                        {"Accept-Encoding", encoding}};
        std::vector<double> times;
        std::size_t bytes = 0;
        // The first of the 21 requests is not counted, which leaves 20 samples for each encoding.
        for (int round = 0; round < 21; ++round) {
            // Elapsed time rather than the timer used elsewhere in these benchmarks, because
            // waiting for the server is part of the figure.
            QElapsedTimer timer;
            timer.start();
            const auto listed = http.Get("/people?include_archived=true", asked);
            // Read before the reply is checked, so the checks are not in the figure. Nanoseconds
            // become milliseconds: 12,500,000 gives 12.5.
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            // One failed request ends the whole measurement, and no figure is printed from the
            // samples gathered so far.
            if (!listed || listed->status != 200) {
                std::printf("GET /people failed\n");
                return;
            }
            bytes = listed->body.size();
            if (round > 0)
                times.push_back(ms);
        }
        const std::string what = std::string("GET /people of 5,000 people, archived ones included, ") + encoding
                                 + " (" + std::to_string(bytes) + " bytes read)";
        bench_timings::printMedianAndWorst(what.c_str(), std::move(times), 30);
    }
}

void timeOneEdit(const bench::LocalServer &server, const Seeded &seeded)
{
    // Has to come before the client is wired further down, so that its requests go to the local
    // server.
    api::ApiConfig::setBaseUrl(server.base());
    // Holds both the preferences and the cache, so it is declared before them and removed after
    // them.
    QTemporaryDir folder;
    toolkit::state::Container container;
    bench_services::useAlwaysOnline(container);
    const std::unique_ptr<toolkit::prefs::PreferenceStore> prefs =
        toolkit::prefs::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.json")));
    container.notifier(core::sync::offlineQueueServiceProvider)
        .set(std::make_shared<core::sync::OfflineQueueService>(*prefs));
    storage::EntityCache::Options options;
    options.appSupportFolder = folder.path();
    auto cache = std::make_shared<storage::EntityCache>(repositories::entityCacheOptions(options));
    bool opened = false;
    // The coroutine keeps its own share of the cache but only a reference to the flag, so this
    // function must not return before the flag is set; the wait below sees to that. Within it the
    // order counts: the cache is opened, then given the user's scope, then warmed up for that
    // scope.
    toolkit::async::runDetached(
        [](std::shared_ptr<storage::EntityCache> c, QString scope, bool &done) -> QCoro::Task<> {
            co_await c->ensureOpen();
            c->setScope(scope);
            co_await c->warmUp();
            done = true;
        }(cache, seeded.userId, opened),
        QStringLiteral("[PeopleStateBench] cache"));
    bench_client::pumpUntil([&] { return opened; });
    // Handed over only once it is open and warm, and before the lists have their sources, so
    // loading does not meet a half-ready cache.
    container.notifier(storage::entityCacheProvider).use(cache);
    container.notifier(repositories::accessTokenSourceProvider).use(std::make_shared<bench_client::FixedToken>(seeded.token));
    repositories::useCoreApiClient(container);
    // Kept in a named local so that the wiring lasts until the end of the function; a discarded
    // subscription would end right away.
    const toolkit::state::Subscription wiring = repositories::wireListSources(container);

    // Watched as the people list and an organization's page watch them.
    const QString organization = QString::fromStdString(seeded.organizations[42]);
    // The watches put the people list and what is derived from it to use, so a flush after an edit
    // has all four results to bring up to date.
    toolkit::state::Watch watch(container);
    qsizetype shown = 0;
    // Generic, because the three people lists are only asked for their size. The counts per
    // organization are added up by their number of entries instead.
    const auto count = [&shown](const auto &list) { shown += list.size(); };
    watch.on(people::activePeopleProvider, count);
    watch.on(people::archivedPeopleProvider, count);
    watch.on(people::peopleByOrgProvider(organization), count);
    watch.on(people::peopleCountByOrganizationProvider, [&shown](const models::CountsByKey &c) { shown += c.counts.size(); });
    bench_client::pumpUntil([&] {
        const auto list = container.read(storage::peopleProvider);
        return list.isData() && list.value().size() == kPeople;
    }, 60000);
    // The wait can also end without the full list, so the size is checked again. The rounds below
    // pick an index up to kPeople - 1, which a shorter list would not have.
    if (container.read(storage::peopleProvider).value().size() != kPeople) {
        std::printf("the people did not load\n");
        return;
    }
    // Whatever the load left pending is settled here and not charged to the first edit.
    container.flush();
    storage::PeopleNotifier &list = container.notifier(storage::peopleProvider);
    std::vector<double> times;
    for (int round = 0; round < 52; ++round) {
        // A copy, so the list itself changes only through replaceLocal. The 52 rounds pick 52
        // different people: round 1 takes 131, round 39 takes 109.
        models::PersonWithOrg edited = list.current()[(round * 131) % kPeople];
        edited.role = QStringLiteral("Role %1").arg(round);
        // Every other round moves the person in or out of the watched organization.
        edited.organizationId = round % 2 ? std::optional(organization) : std::nullopt;
        // Makes the edited copy one millisecond newer than the one it replaces.
        edited.updatedAt = edited.updatedAt.addMilliseconds(1);
        bench_timings::CpuTimer timer;
        timer.start();
        list.replaceLocal(edited);
        container.flush();
        // The first two rounds are left out as warm-up, so 50 samples remain.
        if (round >= 2)
            times.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst(
        "one edited person to the active and archived lists, the counts and one organization's people",
        std::move(times), 2);
    if (shown == 0)
        std::printf("(nothing was shown)\n");
    api::ApiConfig::resetToDefault();
}

void timeParentCandidates()
{
    // Odd numbers from 7 on get the organization 7 before them as parent, and even numbers get
    // none: 9 sits below 2, which is at the top. The parent is read from this list, so entries
    // have to be added in order.
    QList<models::Organization> all;
    for (int i = 0; i < kCandidateOrganizations; ++i) {
        models::Organization o;
        o.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        // Again every name once and out of order: 1 becomes 1919 and 2 becomes 1838. The sort
        // therefore has real work to do.
        o.name = QStringLiteral("Organization %1").arg((i * 7919) % kCandidateOrganizations);
        // A tree four levels deep: each one below the one 7 before it in every other row.
        if (i >= 7 && i % 2)
            o.parentOrganizationId = all[i - 7].id;
        // 65 of the 2,000 are archived, starting with 0, 31 and 62.
        if (i % 31 == 0)
            o.archivedAt = toolkit::time::Timestamp::utc(2026, 1, 1);
        o.createdAt = toolkit::time::Timestamp::utc(2025, 1, 1);
        o.updatedAt = o.createdAt;
        all.append(o);
    }
    // The name order is made once per change of the list and shared by every organization asked.
    std::vector<double> sorts;
    // Declared outside the loop because the last round's order is what the candidates are read
    // from.
    QList<models::Organization> byName;
    for (int round = 0; round < 12; ++round) {
        bench_timings::CpuTimer timer;
        timer.start();
        byName = people::sortedByName(all);
        if (round >= 2)
            sorts.push_back(timer.ms());
    }
    std::vector<double> times;
    qsizetype offered = 0;
    for (int round = 0; round < 52; ++round) {
        // The largest product is 51 * 37 = 1,887, so the index never wraps and each round asks
        // about another organization.
        const QString id = all[(round * 37) % kCandidateOrganizations].id;
        bench_timings::CpuTimer timer;
        timer.start();
        // Only the lookup in the sorted list is timed. The sum shows at the end whether any
        // candidate was offered.
        offered += people::parentCandidates(byName, id).size();
        if (round >= 2)
            times.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("the parent candidates of one organization among 2,000", std::move(times), 1);
    // Ten samples are left, and sorted[5], the upper of the two middle ones, is taken as the
    // median. This figure has no target, so it is printed by hand.
    std::sort(sorts.begin(), sorts.end());
    std::printf("(the name order of the 2,000 they are read from, once per change of the list: median %.2f ms)\n",
                sorts[sorts.size() / 2]);
    if (offered == 0)
        std::printf("(no candidates)\n");
}

} // namespace

int main(int argc, char **argv)
{
    // Turns off buffering, so each line appears as soon as it is printed, even if a later step
    // hangs or crashes.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    toolkit::memory::keepLargeBuffers();
    QCoreApplication app(argc, argv);
    // Needs no server, so it comes first and gives its figures even if the server fails to start.
    timeParentCandidates();
    // Lives until main returns, so it covers all the requests below. Its port is read only after a
    // successful start.
    bench::LocalServer server;
    if (!server.start()) {
        std::printf("the server did not start\n");
        return 1;
    }
    httplib::Client http("127.0.0.1", server.port());
    // In seconds, leaving a slow reply plenty of time before it counts as a failure.
    http.set_read_timeout(60);
    QElapsedTimer seeding;
    seeding.start();
    const std::optional<Seeded> seeded = seed(http);
    if (!seeded) {
        std::printf("the server did not take the people\n");
        return 1;
    }
    std::printf("seeded 300 organizations and 5,000 people in %lld ms\n", qlonglong(seeding.elapsed()));
    timeTheList(http, *seeded);
    timeOneEdit(server, *seeded);
    return 0;
}
