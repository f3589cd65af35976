// The real application's resident memory, offscreen, signed in to a real varnoset-server of its
// own whose account holds 10,000 active tasks (400 more completed) and 2,000 notes: after Today
// first settled, after visiting Inbox, Next 7 Days, Notes and the calendar, after signing out, and
// after signing in again as a small account in the same process; against a fresh start signed in
// as that small account. Each start is a new process (this program again, with --child). Targets:
// under 150 MB signed in, and back within 20 MB of the fresh start after signing out.
//
//   build/bench/memory_bench
//   VARNOSET_BENCH_CHILD_PREFIX="heaptrack -o /tmp/memory" build/bench/memory_bench
//     starts the large account's child under the given command (a heap profiler);
//   VARNOSET_BENCH_EXIT_AT=signed-out (or today, visited): the child ends at once after that
//     stage, so that the profiler reports what was in use then as never freed.
#include "app/boot/boot.h"
#include "app/core/api/api_config.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/onboarding/state/onboarding_controller.h"
#include "toolkit/prefs/preference_store.h"
#include "app/boot/main_window_root.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/models/record_text.h"
#include "app/models/user.h"
#include "bench/local_server.h"
#include "bench/signed_in_home.h"
#include "runner/host_window.h"
#include "server/search/search_indexer.h"
#include "server/store/database.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/guarded_application.h"
#include "toolkit/log/log.h"
#include "toolkit/memory/allocator.h"
#include "toolkit/router/router.h"
#include "toolkit/state/state.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <malloc.h>
#include <unistd.h>

namespace {

using Json = nlohmann::json;

// signIn sends it both for registering and for logging in after the server was restarted, so the
// two calls must go on sharing it.
constexpr const char *kPassword = "memory-bench-password";
// fillStore numbers the tasks from 0: the first kActiveTasks of them stay open and the
// kCompletedTasks after them get a completion time, so 0 to 9,999 are active and 10,000 to 10,399
// completed.
constexpr int kActiveTasks = 10000;
constexpr int kCompletedTasks = 400;
constexpr int kNotes = 2000;

// The second field of statm is the resident size in pages. 25,600 pages of 4,096 bytes give 100.0,
// as a megabyte here is 1024 * 1024 bytes. A file that can't be opened or parsed gives 0 instead
// of an error.
double residentMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// --- the parent: the server, its accounts and their stores -----------------------------------

struct Account {
    std::string email;
    std::string userId;
    std::string accessToken;
    std::string refreshToken;
    // The user as JSON text, not as an object: prepare() and child() take it out as a string and
    // hand it to models::decode.
    std::string userJson;
};

// Gives nothing when no reply came or its status is 300 or above. Registering answers with the
// same fields as logging in, so both paths build the Account in one place.
std::optional<Account> signIn(int port, const std::string &email, bool registering)
{
    httplib::Client client("127.0.0.1", port);
    Json body{{"email", email}, {"password", kPassword}};
    if (registering)
        body["display_name"] = "Memory";
    auto reply = client.Post(registering ? "/auth/register" : "/auth/login", body.dump(), "application/json");
    if (!reply || reply->status >= 300)
        return std::nullopt;
    // A body that isn't JSON throws here. The fields are then read without a check, so an accepted
    // answer has to hold the user with its id and both tokens.
    const Json answer = Json::parse(reply->body);
    Account account{email, answer["user"]["id"], answer["access_token"], answer["refresh_token"],
                    answer["user"].dump()};
    if (registering) {
        // Past the onboarding: the bench is about what comes after it.
        (void)client.Put("/users/me/preferences", {{"Authorization", "Bearer " + account.accessToken}},
                         R"({"sidebar_config": {"onboarding_completed": true}})", "application/json");
    }
    return account;
}

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// A mix like a long-used account: overdue, today, this week, later and undated tasks, a third
// in projects, some with descriptions; notes of a few paragraphs.
void fillStore(server::Database &database, const std::string &userId, int active, int completed, int notes)
{
    // Midnight in UTC of the local calendar date, in milliseconds. The due dates below are whole
    // days away from it, so each of them is a UTC midnight too.
    const std::int64_t today = QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    constexpr std::int64_t day = 24LL * 60 * 60 * 1000;
    const char *const priorities[] = {"none", "low", "medium", "high"};
    const char *const words[] = {"Review", "budget", "call", "Anna", "about", "the", "launch", "plan",
                                 "draft", "report", "book", "flights", "renew", "insurance", "garden"};
    // One transaction for the whole store: the large account alone takes 12,450 rows (10 areas, 40
    // projects, 10,400 tasks, 2,000 notes), which would otherwise be written one insert at a time.
    database.transaction([&] {
        std::vector<std::string> projects;
        // Only a store of more than 100 active tasks gets areas, ten with four projects each. The
        // small account, with 20, gets none, and its tasks then stay without a project.
        for (int a = 0; a < 10 && active > 100; ++a) {
            const std::string area = uuid();
            server::Statement insert(database, "INSERT INTO areas (user_id, id, name, sort_order, created_at, updated_at) "
                                               "VALUES (?, ?, ?, ?, 1, 1)");
            insert.bind(1, userId).bind(2, area).bind(3, "Area " + std::to_string(a)).bind(4, a).run();
            for (int p = 0; p < 4; ++p) {
                projects.push_back(uuid());
                server::Statement project(database, "INSERT INTO projects (user_id, id, name, area_id, sort_order, "
                                                    "created_at, updated_at) VALUES (?, ?, ?, ?, ?, 1, 1)");
                // The names count through all areas: the third project (p = 2) of area 2 is
                // "Project 10". sort_order starts at 0 again in each area.
                project.bind(1, userId).bind(2, projects.back()).bind(3, "Project " + std::to_string(a * 4 + p))
                    .bind(4, area).bind(5, p).run();
            }
        }
        for (int i = 0; i < active + completed; ++i) {
            std::string title;
            // Three to six words, picked by fixed steps so that each run of the bench stores the
            // same titles. Task 1 takes the words at 7, 10, 13 and 1 and becomes "plan book
            // insurance budget 1".
            for (int w = 0; w < 3 + i % 4; ++w)
                title += (title.empty() ? "" : " ") + std::string(words[(i * 7 + w * 3) % 15]);
            title += " " + std::to_string(i);
            std::optional<std::int64_t> due;
            // Of ten tasks in a row one is overdue, one due today, three due in 1 to 6 days, two
            // due in 15 to 56 days, and three have no date. Task 12 falls due tomorrow (1 + 12 %
            // 6), task 25 in 35 days (10 + 25 % 50). For 10,000 active tasks that puts 1,000 on
            // today and 1,000 before it.
            switch (i % 10) {
            case 0: due = today - 3 * day; break;
            case 1: due = today; break;
            case 2: case 3: case 4: due = today + (1 + i % 6) * day; break;
            case 5: case 6: due = today + (10 + i % 50) * day; break;
            default: break;
            }
            server::Statement task(database, "INSERT INTO tasks (user_id, id, title, description, due_date, "
                                             "priority, project_id, sort_order, created_at, updated_at, "
                                             "completed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            // The columns vary by different remainders of i, so their combinations mix: each fifth
            // task has a description, each third a project if there are any, and the priority
            // repeats after four. Task 15 has both a description and project 15. Tasks from
            // `active` on were completed a day before today.
            task.bind(1, userId).bind(2, uuid()).bind(3, title)
                .bind(4, i % 5 == 0 ? std::optional<std::string>("Notes for this one, a sentence or two long.")
                                    : std::nullopt)
                .bind(5, due).bind(6, priorities[i % 4])
                .bind(7, i % 3 == 0 && !projects.empty() ? std::optional<std::string>(projects[i % projects.size()])
                                                          : std::nullopt)
                .bind(8, std::int64_t(i) * 1000).bind(9, today - day).bind(10, today - day)
                .bind(11, i >= active ? std::optional<std::int64_t>(today - day) : std::nullopt)
                .run();
        }
        // Twelve short sentences for each note, again fixed by the index: in note 0 the sentence
        // at s = 3 is "Anna launch and more words."
        for (int i = 0; i < notes; ++i) {
            std::string content;
            for (int s = 0; s < 12; ++s)
                content += std::string(words[(i + s) % 15]) + " " + words[(i + 2 * s) % 15] + " and more words. ";
            server::Statement note(database, "INSERT INTO notes (user_id, id, title, content, created_at, updated_at) "
                                             "VALUES (?, ?, ?, ?, ?, ?)");
            note.bind(1, userId).bind(2, uuid()).bind(3, "Note " + std::to_string(i)).bind(4, content)
                .bind(5, today - day).bind(6, today - day).run();
        }
    });
}

// In a process of its own (the preference store is one per process): the home of a program
// signed in to `account`, as its earlier session left it.
int prepare(int argc, char **argv)
{
    // The same name as child() sets, and set before the preference store is first used, since Qt
    // derives its standard folders from the application name. With different names the two
    // processes could look in different places under the same home.
    QCoreApplication::setApplicationName(QStringLiteral("Varnoset"));
    QCoreApplication app(argc, argv);
    const Json account = Json::parse(qgetenv("VARNOSET_BENCH_ACCOUNT").toStdString());
    const QString server = QString::fromLocal8Bit(argv[2]);
    const QString user = QString::fromStdString(account["user_id"]);
    toolkit::prefs::PreferenceStore &prefs = toolkit::prefs::PreferenceStore::instance();
    // child() is given no server address, neither as an argument nor in its environment, so it
    // depends on what is stored here. This process itself takes the address from setBaseUrl below.
    prefs.setString(QStringLiteral("server_url"), server);
    prefs.setString(QStringLiteral("last_active_user_id_v1"), user);
    onboarding::OnboardingLocalFlag(prefs).markCompleted(user);
    api::ApiConfig::setBaseUrl(server);
    toolkit::state::Container container;
    auth::useSessionApiClient(container);
    auth::AuthStateNotifier &session = container.notifier(auth::authStateProvider);
    // The home is new, so no earlier session is expected and the outcome isn't looked at. Only the
    // result of setSession below decides the exit code, which main() checks before it goes on.
    bench::runToEnd(session.restoreResult(), QStringLiteral("memory bench restore"));
    const bool signedIn = bench::runToEnd(
        session.setSession(QString::fromStdString(account["access_token"]),
                           QString::fromStdString(account["refresh_token"]),
                           models::decode<models::User>(account["user"].get<std::string>())),
        QStringLiteral("memory bench sign-in"));
    return signedIn ? 0 : 1;
}

// The form in which an account travels to another process, in an environment variable. prepare()
// and child() read these keys, so a key renamed here has to be renamed there as well.
Json accountJson(const Account &account)
{
    return Json{{"user_id", account.userId}, {"access_token", account.accessToken},
                {"refresh_token", account.refreshToken}, {"user", account.userJson}};
}

// --- the child: the application ----------------------------------------------------------------

// Runs an event loop until `done` holds or `ms` have passed: a loop, as the application's own,
// so that the pages and widgets let go later are deleted as they are there.
bool processUntil(const std::function<bool()> &done, int ms)
{
    // The condition is tested before the first round, so one that already holds returns true
    // without handling any event. The time is looked at only between rounds, so a slow event
    // handler can stretch the wait beyond `ms`.
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        // Ends the round after about 10 ms. In between exec() sleeps while there is nothing to do,
        // so waiting for a condition takes little processor time.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Runs `task` to its end in such a loop.
void finish(QCoro::Task<> task, const QString &what)
{
    bool done = false;
    // The lambda captures nothing on purpose: it is a temporary, gone before the coroutine
    // resumes, and its captures would go with it. Parameters are kept in the coroutine's own
    // frame, so the task is moved in as one and `done` is passed by reference.
    toolkit::async::runDetached(
        [](QCoro::Task<> t, bool &d) -> QCoro::Task<> {
            // A task that throws counts as ended as well. Without the catch `done` would stay
            // false and the caller would wait out the full 60 seconds.
            try {
                co_await std::move(t);
            } catch (...) {
            }
            d = true;
        }(std::move(task), done),
        what);
    processUntil([&] { return done; }, 60000);
}

// The condition never holds, so this runs the loop for the whole time. It serves the screens on
// which rowsOn finds no task list to watch: Notes, the calendar and the sign-in page.
void settleFor(int ms)
{
    processUntil([] { return false; }, ms);
}

// The rows the task list on the screen `screen` reads to screen readers, or -1 while it has none.
int rowsOn(const QString &screen)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        for (QAbstractScrollArea *list : top->findChildren<QAbstractScrollArea *>(QStringLiteral("taskListView"))) {
            // Several screens may keep a list of the same object name, so the list is told apart
            // by an ancestor named `screen`. It must also be visible, which passes over pages that
            // are kept but hidden.
            for (QObject *at = list; at; at = at->parent())
                if (at->objectName() == screen && list->isVisible()) {
                    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list);
                    return rows ? rows->childCount() : 0;
                }
        }
    return -1;
}

// Until the screen's list has held the same rows for two seconds (its lists loaded and laid out).
void settleList(const QString &screen)
{
    // Neither a row count nor the -1 of rowsOn, so the first round always records a value and
    // restarts the clock.
    int last = -2;
    QElapsedTimer same;
    same.start();
    processUntil(
        [&] {
            const int now = rowsOn(screen);
            if (now != last) {
                last = now;
                same.restart();
            }
            // A missing or empty list never counts as settled and is waited for until the 60
            // seconds are over. With counts of 0, 50 and then 1,000, the clock restarts at each
            // change and the wait ends two seconds after the 1,000 appeared.
            return now > 0 && same.elapsed() > 2000;
        },
        60000);
}

// Standard output carries what runChild reads, one line "<stage> <MB>"; the details for people go
// to standard error. A stage name must not contain a space, as runChild drops lines that don't
// have exactly two parts.
void print(const char *stage)
{
    std::printf("%s %.1f\n", stage, residentMb());
    // Standard output is a pipe to the parent here and so is buffered in full. Unflushed, the line
    // would be lost when _Exit ends the process below.
    std::fflush(stdout);
    // uordblks leaves out the large blocks that malloc maps one by one; hblkhd holds those, so the
    // two are added up for the memory in use.
    const struct mallinfo2 heap = mallinfo2();
    // In use, and what the allocator keeps free for reuse: where a stage's memory is; and the
    // resident pages by kind (the heap's and the stacks' apart from mapped files).
    std::string kinds;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "RssAnon:", 8) == 0 || std::strncmp(line, "RssFile:", 8) == 0
                || std::strncmp(line, "RssShmem:", 9) == 0)
                kinds += ", " + std::string(line, std::strcspn(line, "\n"));
        std::fclose(status);
    }
    std::fprintf(stderr, "memory_bench: %s, %.1f MB resident%s, heap %.1f MB in use, %.1f MB kept free, %d widgets\n",
                 stage, residentMb(), kinds.c_str(), double(heap.uordblks + heap.hblkhd) / 1048576.0,
                 double(heap.fordblks) / 1048576.0, int(QApplication::allWidgets().size()));
    // Ended here, what is still in use is what a heap profiler reports as never freed.
    if (qgetenv("VARNOSET_BENCH_EXIT_AT") == stage) {
        // And what of the stage's memory is only kept free for reuse.
        toolkit::memory::giveBackFreeMemory();
        std::fprintf(stderr, "memory_bench: %s, %.1f MB resident once the free memory is given back\n", stage,
                     residentMb());
        // _Exit runs no destructors and no exit handlers, so nothing is freed after the stage. The
        // later stages are then missing and main() ends with its message about unfinished stages.
        // The fresh child inherits the variable too and also stops here when it names "today".
        std::_Exit(0);
    }
}

// Runs the application through its stages and prints the memory after each. It returns 3 without a
// window, 4 if the main window was not mounted and 5 if Today was not reached; runChild reports
// such a code on standard error.
int child(int argc, char **argv)
{
    toolkit::memory::keepLargeBuffers();
    QApplication::setApplicationName(QStringLiteral("Varnoset"));
    toolkit::engine::GuardedApplication app(argc, argv);
    // A quit sent when the last window closes would also end the event loops that processUntil
    // runs, and with them the waiting between the stages.
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit::log::setEchoToStderr(false);
    runner::HostWindow window;
    if (!window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 800)))
        return 3;
    bool mounted = false;
    boot::BootEnvironment environment;
    environment.onMounted = [&mounted] { mounted = true; };
    bench::runToEnd(boot::bootApplication(window.engine(), std::move(environment)), QStringLiteral("boot"));
    if (!mounted || !boot::mainWindowRoot(window.engine()))
        return 4;
    // The container of the running application, not one made for the bench: the navigation, the
    // sign-out and the sign-in below act on the same state as the window.
    toolkit::state::Container &container = *boot::mainWindowRoot(window.engine())->runtime().container;
    // Without a router this gives an empty string, which equals none of the awaited paths, so a
    // wait simply goes on.
    const auto location = [&] {
        toolkit::router::Router *router = navigation::appRouterOf(container);
        return router ? router->location() : QString();
    };
    // Uses the router unchecked, so it may be called only once location() has given a path, as it
    // has after the wait for Today below.
    const auto go = [&](const QString &target) {
        navigation::appRouterOf(container)->go(target);
        processUntil([&] { return location() == target; }, 10000);
    };
    // The child never gets the tokens of its first session from the bench. Reaching Today shows
    // that the session stored by prepare() in this home was taken up.
    if (!processUntil([&] { return location() == QStringLiteral("/tasks/today"); }, 30000)) {
        std::fprintf(stderr, "memory_bench: the child stayed at %s\n", qPrintable(location()));
        return 5;
    }
    settleList(QStringLiteral("taskViewScreen_today"));
    print("today");
    // The fresh start is needed only for this one figure, which main() later subtracts from the
    // large child's last stage.
    if (std::string(argv[2]) == "fresh")
        return 0;

    go(QStringLiteral("/tasks/inbox"));
    settleList(QStringLiteral("taskViewScreen_inbox"));
    go(QStringLiteral("/tasks/next7days"));
    settleList(QStringLiteral("taskViewScreen_next7days"));
    go(QStringLiteral("/notes"));
    settleFor(3000);
    go(QStringLiteral("/calendar"));
    settleFor(3000);
    // Back to Today before measuring, so that "today" and "visited" are taken on the same screen
    // and differ by what the visits left behind.
    go(QStringLiteral("/tasks/today"));
    settleList(QStringLiteral("taskViewScreen_today"));
    print("visited");

    auth::AuthStateNotifier &session = container.notifier(auth::authStateProvider);
    finish(session.logout(), QStringLiteral("sign-out"));
    processUntil([&] { return location() == QStringLiteral("/login"); }, 10000);
    // Time for the pages let go by the sign-out to be deleted by the event loop, so that they
    // don't count in the figure.
    settleFor(3000);
    print("signed-out");

    const Json account = Json::parse(qgetenv("VARNOSET_BENCH_SMALL_ACCOUNT").toStdString());
    // The same process goes on as the small account, so whatever is still held from the large one
    // shows up in "small" but not in the fresh start.
    finish(session.setSession(QString::fromStdString(account["access_token"]),
                              QString::fromStdString(account["refresh_token"]),
                              models::decode<models::User>(account["user"].get<std::string>())),
           QStringLiteral("sign-in"));
    processUntil([&] { return location() == QStringLiteral("/tasks/today"); }, 30000);
    settleList(QStringLiteral("taskViewScreen_today"));
    print("small");
    return 0;
}

// The child's lines "<stage> <MB>" by stage.
std::map<std::string, double> runChild(const char *program, const char *mode, const QProcessEnvironment &env,
                                       bool profiled)
{
    QProcess process;
    process.setProcessEnvironment(env);
    // Only standard error is passed on to the terminal. Standard output must stay with this
    // process, as the stages are read from it.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--child"), QString::fromLatin1(mode)};
    const QString prefix = QString::fromLocal8Bit(qgetenv("VARNOSET_BENCH_CHILD_PREFIX"));
    // main() sets `profiled` for the large account's child alone, so the fresh start is measured
    // without the prefix even when one is given.
    if (profiled && !prefix.isEmpty()) {
        QStringList command = prefix.split(u' ', Qt::SkipEmptyParts);
        arguments.prepend(QString::fromLocal8Bit(program));
        process.start(command.takeFirst(), command + arguments);
    } else {
        process.start(QString::fromLocal8Bit(program), arguments);
    }
    std::map<std::string, double> stages;
    process.waitForStarted();
    // The second condition keeps the loop going after the child has ended while whole lines are
    // still buffered, such as its last stage.
    while (process.state() != QProcess::NotRunning || process.canReadLine()) {
        // Five minutes without new output end the reading, whether or not the child is still
        // running.
        if (!process.canReadLine() && !process.waitForReadyRead(300000))
            break;
        while (process.canReadLine()) {
            // "signed-out 93.4" becomes stages["signed-out"] = 93.4. Lines with more or fewer
            // parts, as a profiler may print, are passed over.
            const QList<QByteArray> parts = process.readLine().trimmed().split(' ');
            if (parts.size() == 2)
                stages[parts[0].toStdString()] = parts[1].toDouble();
        }
    }
    // A non-zero exit code is only reported here. The stages read so far are still returned, and
    // main() finds out from them whether any is missing.
    process.waitForFinished(60000);
    if (process.exitCode() != 0)
        std::fprintf(stderr, "the %s child ended with %d\n", mode, process.exitCode());
    return stages;
}

} // namespace

int main(int argc, char **argv)
{
    // Both modes come before the application object below, because each makes one of its own and
    // Qt allows just one in a process.
    if (argc > 2 && std::string(argv[1]) == "--child")
        return child(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--prepare")
        return prepare(argc, argv);

    toolkit::log::setEchoToStderr(false);
    // Set in this process for the children, which inherit it through systemEnvironment(). The
    // parent itself opens no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    bench::LocalServer server;
    if (!server.start()) {
        std::fprintf(stderr, "varnoset-server did not start\n");
        return 1;
    }
    // Registered through the running server, as fillStore needs the user ids and writes into
    // tables that must already exist.
    std::optional<Account> large = signIn(server.port(), "large@example.com", true);
    std::optional<Account> small = signIn(server.port(), "small@example.com", true);
    if (!large || !small)
        return 1;
    // The rows are written straight into the database file, so the server is stopped first. The
    // block around the database closes it again before the server restarts.
    server.stop();
    {
        server::Database database(server.dataDir() + QStringLiteral("/varnoset.db"));
        // These inserts go past the server, so the search index is rebuilt once both accounts are
        // filled.
        fillStore(database, large->userId, kActiveTasks, kCompletedTasks, kNotes);
        fillStore(database, small->userId, 20, 5, 5);
        (void)server::searchIndexer().rebuild(database);
    }
    // The server picks a free port at each start, so port() is read again here and base() only
    // after this. The new sign-ins replace the accounts from before the restart.
    if (!server.start() || !(large = signIn(server.port(), large->email, false))
        || !(small = signIn(server.port(), small->email, false)))
        return 1;

    QTemporaryDir freshHome;
    QTemporaryDir largeHome;
    // The XDG variables take precedence over HOME, so all four are set. Otherwise a child could
    // read and write the settings of whoever runs the bench.
    const auto environmentOf = [](const QString &home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        return env;
    };
    // Each home is prepared before runChild starts the application in it. A failure ends the
    // bench, since a child without a stored session would not get to Today.
    for (const auto &[home, account] : {std::pair{freshHome.path(), *small}, std::pair{largeHome.path(), *large}}) {
        QProcessEnvironment env = environmentOf(home);
        env.insert(QStringLiteral("VARNOSET_BENCH_ACCOUNT"), QString::fromStdString(accountJson(account).dump()));
        QProcess preparing;
        preparing.setProcessEnvironment(env);
        preparing.setProcessChannelMode(QProcess::ForwardedChannels);
        preparing.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--prepare"), server.base()});
        if (!preparing.waitForFinished(60000) || preparing.exitCode() != 0) {
            std::fprintf(stderr, "preparing a home failed\n");
            return 1;
        }
    }
    const std::map<std::string, double> fresh = runChild(argv[0], "fresh", environmentOf(freshHome.path()), false);
    QProcessEnvironment largeEnv = environmentOf(largeHome.path());
    // Its sign-in again: a new session of the small account, so the fresh start's stays its own.
    const std::optional<Account> again = signIn(server.port(), small->email, false);
    if (!again)
        return 1;
    largeEnv.insert(QStringLiteral("VARNOSET_BENCH_SMALL_ACCOUNT"), QString::fromStdString(accountJson(*again).dump()));
    const std::map<std::string, double> stages = runChild(argv[0], "large", largeEnv, true);
    // "today" is the fresh child's only stage and "small" the large child's last. With "small"
    // there, the earlier stages were printed too, which at() below relies on, as it throws for a
    // missing key.
    if (!fresh.count("today") || !stages.count("small")) {
        std::fprintf(stderr, "a child did not finish its stages\n");
        return 1;
    }
    // The target for the signed-in state has to hold both right after the start and after the
    // visits, so the higher figure counts.
    const double signedIn = std::max(stages.at("today"), stages.at("visited"));
    std::printf("resident memory, %d active tasks, %d completed, %d notes (MB):\n", kActiveTasks, kCompletedTasks,
                kNotes);
    std::printf("  after the first Today                               %7.1f\n", stages.at("today"));
    std::printf("  after Inbox, Next 7 Days, Notes, the calendar        %7.1f\n", stages.at("visited"));
    std::printf("  after signing out                                   %7.1f\n", stages.at("signed-out"));
    std::printf("  signed in again as a small account                  %7.1f\n", stages.at("small"));
    std::printf("  a fresh start signed in as the small account        %7.1f\n", fresh.at("today"));
    // The second verdict compares the "small" stage, not "signed-out", with the fresh start, so
    // that both sides show the same account. 110.0 against 95.0 gives +15.0 and is met; a negative
    // difference is met as well. A missed target is only printed and doesn't change the exit code.
    std::printf("signed in under 150 MB: %s; back within 20 MB of a fresh start after signing out (%+.1f MB): %s\n",
                signedIn < 150 ? "met" : "NOT met", stages.at("small") - fresh.at("today"),
                stages.at("small") - fresh.at("today") < 20 ? "met" : "NOT met");
    return 0;
}
