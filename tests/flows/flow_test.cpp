/*
 * Runs the whole program inside the test process against a private server, and gives flows the
 * hands and eyes of a person. SetUp starts the server, launch() boots the program into a host
 * window with the server's address in its preferences, and TearDown takes these down in reverse.
 * Steps find widgets by what they show, then send mouse, key, wheel or touch events and let the
 * event loop run. stored(), post() and put() talk to the server directly with a login of their
 * own, so a flow can compare the screen with what was saved. Failed ASSERTs in these helpers end
 * the helper, not the test.
 */
#include "tests/flows/flow_test.h"

#include "app/boot/boot.h"
#include "app/boot/main_window_root.h"
#include "app/core/api/api_config.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/services/timezone_service.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/shell/feature_modules.h"
#include "runner/host_window.h"
#include "tests/server/server_client.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/router.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QTest>
#include <QTextEdit>
#include <QUuid>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace flows {

namespace {

// Buttons and labels are the two kinds read here; any other widget gives an empty string and has
// to be found by its accessible or object name.
QString visibleTextOf(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return {};
}

// Shown and not on a page the router is leaving (it stays visible during its transition).
bool isShown(QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    // Climbs to each direct child of a router and compares it with that router's current page, so
    // nested routers are checked at every level. A router without a current page hides nothing.
    for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto *router = qobject_cast<toolkit::router::Router *>(w->parentWidget()))
            if (router->currentPage() && w != router->currentPage())
                return false;
    return true;
}

// A result without a response is false and must not be dereferenced; its transport error is
// printed in place of status and body.
std::string describe(const QString &path, const httplib::Result &result)
{
    return path.toStdString() + ": "
           + (result ? std::to_string(result->status) + " " + result->body : httplib::to_string(result.error()));
}

} // namespace

void FlowTest::SetUp()
{
    // Every run keeps its files (preferences, caches, the stored session) in a home of its own.
    ASSERT_TRUE(m_home.isValid());
    // The old value is read before it is replaced, and both happen before the server and the
    // program start, so that both see the temporary home.
    m_previousHome = qgetenv("HOME");
    qputenv("HOME", m_home.path().toUtf8());
    testing_support::TestServer::Options options;
    options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"), QStringLiteral("100000"));
    // "/_test/refuse": a flow can have the server refuse a write a person makes.
    options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
    // Comes after the defaults and before the start, so a flow may override either variable and
    // still have the server see it.
    adjustServer(options);
    ASSERT_TRUE(m_server.start(options)) << m_server.errorText().toStdString();
    api::resetRequestGates();
    // As the application's entry point does before its boot.
    shell::registerFeatureModules();
    // The first 12 hex digits of a random UUID give each test an address of its own.
    m_email = QStringLiteral("flow-") + QUuid::createUuid().toString(QUuid::Id128).left(12)
              + QStringLiteral("@example.com");
}

// The order matters: the window goes first, while the server, its address and the temporary home
// are still in place for any work it ends with.
void FlowTest::TearDown()
{
    // What the last step started (a sign-out's later steps, say) ends before its window goes:
    // the program ends with its window, a test goes on in the same process.
    settle(std::chrono::milliseconds(300));
    m_host.reset();
    // Deferred deletions and the last queued calls of the window that went.
    for (int i = 0; i < 5; ++i) {
        // Qt holds deferred deletions back from ordinary event processing, so they are sent by
        // type. Several rounds are made because a deletion or a queued call can queue another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testing_support::processEvents();
    }
    // The program's preference store lives as long as the process: work a window left behind
    // (a bounds save in flight) may still write to it after the window went.
    static std::vector<std::unique_ptr<toolkit::prefs::PreferenceStore>> kept;
    // Moving the pointer leaves the store at the same address, so the raw pointer launch() gave
    // the program stays valid. A test that never launched adds a null entry.
    kept.push_back(std::move(m_prefs));
    api::ApiConfig::resetToDefault();
    api::resetRequestGates();
    m_server.stop();
    qputenv("HOME", m_previousHome);
    if (m_previousZone) {
        if (m_previousZone->isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", *m_previousZone);
        // The C library caches the zone, so a changed TZ counts for local time once tzset() has
        // run.
        tzset();
        services::TimezoneService::instance().resetForTesting();
    }
}

// Has to come before launch(). TearDown puts the earlier zone back.
void FlowTest::useTimeZone(const QString &zone)
{
    ASSERT_FALSE(m_host) << "the zone is read at the start";
    // Saved on the first call alone. With TZ unset, a call for "Asia/Tokyo" and then one for
    // "Europe/Paris" still leaves a null value here, which tells TearDown to unset the variable
    // rather than restore Tokyo.
    if (!m_previousZone)
        m_previousZone = qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray();
    // Both the process's local time and the zone the program detects at its start.
    qputenv("TZ", zone.toUtf8());
    tzset();
    services::TimezoneService &service = services::TimezoneService::instance();
    service.resetForTesting();
    // The zone is captured by value because the service keeps the detector after this call
    // returns.
    service.setDetector([zone] { return std::optional<QString>(zone); });
}

// Needs a started server and no existing window. The preference store is opened on the first
// launch and reused by later ones, so a restarted program finds what the earlier run saved.
void FlowTest::launch()
{
    ASSERT_FALSE(m_host) << "the program runs already";
    QDir(m_home.path()).mkpath(QStringLiteral("bin"));
    if (!m_prefs)
        m_prefs = toolkit::prefs::PreferenceStore::open(m_home.filePath(QStringLiteral("preferences.json")));
    // Written before the boot, and again at every launch, so the program talks to this test's
    // server.
    m_prefs->setString(QStringLiteral("server_url"), m_server.baseUrlText());
    // The width the flow runs at, as the window's stored bounds bring it back.
    m_host = std::make_unique<runner::HostWindow>();
    ASSERT_TRUE(m_host->create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(width(), 760)));
    bool mounted = false;
    boot::BootEnvironment env;
    env.programPath = m_home.filePath(QStringLiteral("bin/varnoset"));
    // The lambda holds the plain pointer, not m_prefs, because TearDown empties m_prefs while late
    // work may still ask for the store.
    toolkit::prefs::PreferenceStore *prefs = m_prefs.get();
    env.preferences = [prefs]() -> toolkit::prefs::PreferenceStore & { return *prefs; };
    env.autostartFolder = m_home.filePath(QStringLiteral("autostart"));
    env.onMounted = [&mounted] { mounted = true; };
    // The last change before the boot, so a flow can replace any of the settings above.
    adjustBoot(env);
    testing_support::runTask(boot::bootApplication(m_host->engine(), std::move(env)));
    ASSERT_TRUE(mounted);
    ASSERT_NE(boot::mainWindowRoot(m_host->engine()), nullptr) << "the program did not start";
    ASSERT_TRUE(waitUntil([&] { return m_host->isVisible(); }));
    // The size is asked for again once the boot has run, as that may have changed it. The wait
    // below checks the width alone, which is what the flows vary.
    m_host->resize(width(), 760);
    m_host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
    ASSERT_TRUE(waitUntil([&] { return m_host->width() == width(); }));
    settle(std::chrono::milliseconds(100));
}

// Closes the window as a person would and waits until it is hidden. The host object stays alive;
// restart() or TearDown destroys it.
void FlowTest::closeWindow()
{
    ASSERT_TRUE(m_host);
    m_host->close();
    ASSERT_TRUE(waitUntil([&] { return !m_host->isVisible(); }, std::chrono::seconds(8)))
        << "the window stayed open";
}

// Home, preferences, server, account and token all survive, so the new run starts from what the
// last one left. The old host must be gone before launch(), which refuses to run beside one.
void FlowTest::restart()
{
    if (m_host && m_host->isVisible())
        closeWindow();
    m_host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    api::resetRequestGates();
    launch();
}

// Needs a launched program: the window and its root are dereferenced without a check.
toolkit::state::Container &FlowTest::container() const
{
    return *boot::mainWindowRoot(m_host->engine())->runtime().container;
}

QString FlowTest::location() const
{
    toolkit::router::Router *router = navigation::appRouterOf(container());
    return router ? router->location() : QString();
}

void FlowTest::go(const QString &target)
{
    toolkit::router::Router *router = navigation::appRouterOf(container());
    ASSERT_NE(router, nullptr);
    router->go(target);
    // The location must equal the target exactly, so a route that redirects elsewhere fails here.
    ASSERT_TRUE(waitUntil([&] { return location() == target; })) << "at " << location().toStdString();
    settle(std::chrono::milliseconds(100));
}

void FlowTest::createAccount()
{
    // The flag is set before the requests are made, so later calls do nothing. A flow can
    // therefore call this early to add data and then call signInThroughApi(), which calls it
    // again.
    if (std::exchange(m_accountMade, true))
        return;
    auto client = server_tests::clientFor(m_server);
    const Json credentials = {{"email", m_email.toStdString()}, {"password", password().toStdString()}};
    Json registration = credentials;
    registration["display_name"] = "Flow Tester";
    const auto registered =
        client->Post("/auth/register", toolkit::json::dump(registration), "application/json");
    ASSERT_TRUE(registered && registered->status == 201)
        << describe(QStringLiteral("/auth/register"), registered);
    // Past the onboarding: the flow is about what comes after it.
    const auto preferences =
        client->Put("/users/me/preferences", {{"Authorization", "Bearer " + accessToken().toStdString()}},
                    R"({"sidebar_config": {"onboarding_completed": true}})", "application/json");
    ASSERT_TRUE(preferences && preferences->status == 200)
        << describe(QStringLiteral("/users/me/preferences"), preferences);
}

// The account is made through the server's API, but the sign-in itself is typed into the program's
// form. It launches the program if no window exists yet.
void FlowTest::signInThroughApi()
{
    createAccount();
    if (!m_host)
        launch();
    QWidget *emailField = waitFor(QStringLiteral("Email"));
    ASSERT_NE(emailField, nullptr) << "no sign-in screen at " << location().toStdString();
    type(emailField, m_email);
    type(waitFor(QStringLiteral("Password")), password());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return location().startsWith(QLatin1String("/tasks/")); }))
        << "signed in at " << location().toStdString();
    settle(std::chrono::milliseconds(100));
}

// Returns right after Return is pressed; the caller waits for the page that follows. It uses the
// same address and password as accessToken(), so stored() works once the sign-up is through.
// m_accountMade stays as it was.
void FlowTest::signUpThroughUi()
{
    if (!m_host)
        launch();
    if (!find(QStringLiteral("Display name")))
        click(waitFor(QStringLiteral("Sign up")));
    type(waitFor(QStringLiteral("Display name")), QStringLiteral("Flow Tester"));
    type(waitFor(QStringLiteral("Email")), m_email);
    type(waitFor(QStringLiteral("Password")), password());
    type(waitFor(QStringLiteral("Confirm password")), password());
    key(Qt::Key_Return);
}

// Gives the first match in the widget tree, or null. The root itself is not tested, just its
// descendants, and a given `within` keeps the search away from other windows.
QWidget *FlowTest::findWhere(const std::function<bool(QWidget *)> &match, QWidget *within) const
{
    QWidget *root = within ? within : m_host.get();
    if (!root)
        return nullptr;
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (isShown(widget) && match(widget))
            return widget;
    // Overlays of our own stack and Qt's pop-ups are windows of their own.
    if (!within)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != m_host.get() && top->isVisible())
                for (QWidget *widget : top->findChildren<QWidget *>())
                    if (isShown(widget) && match(widget))
                        return widget;
    return nullptr;
}

// Matches whole names, in two passes over everything shown. A field with the accessible name
// "Email" is thus found before a label that reads "Email", even if the label comes first in the
// tree.
QWidget *FlowTest::find(const QString &name, QWidget *within) const
{
    // What a screen reader says first: a field's label reads as its name too.
    if (QWidget *named = findWhere([&name](QWidget *w) { return w->accessibleName() == name; }, within))
        return named;
    return findWhere([&name](QWidget *w) { return visibleTextOf(w) == name || w->objectName() == name; },
                     within);
}

// A timeout records a failure but does not stop the flow; the null result then trips the ASSERT in
// click() or type().
QWidget *FlowTest::waitFor(const QString &name, QWidget *within, std::chrono::milliseconds timeout)
{
    QWidget *found = nullptr;
    testing_support::waitUntil([&] { return (found = find(name, within)) != nullptr; }, timeout);
    EXPECT_NE(found, nullptr) << "nothing named \"" << name.toStdString() << "\" on screen at "
                              << (m_host ? location().toStdString() : std::string("(no window)"));
    return found;
}

// Looks once, without waiting, and accepts part of a text, unlike find(). For the three editor
// kinds the content decides and the accessible name is not consulted. An empty text matches any
// shown widget.
bool FlowTest::showsText(const QString &text) const
{
    return findWhere([&text](QWidget *w) {
               if (visibleTextOf(w).contains(text))
                   return true;
               if (auto *line = qobject_cast<QLineEdit *>(w))
                   return line->text().contains(text);
               if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
                   return plain->toPlainText().contains(text);
               if (auto *rich = qobject_cast<QTextEdit *>(w))
                   return rich->toPlainText().contains(text);
               return w->accessibleName().contains(text);
           })
           != nullptr;
}

std::optional<AccessibleItem> AccessibleItem::part(const QString &prefix) const
{
    for (const AccessibleItem &item : parts)
        if (item.name.startsWith(prefix))
            return item;
    return std::nullopt;
}

namespace {

// Accessible rectangles are in screen coordinates; subtracting the origin makes them relative to
// the list, ready for click(list, rect.center()). With depth 1 each child gets its parts, and
// those parts have none.
QList<AccessibleItem> childrenOf(QAccessibleInterface *face, QPoint origin, int depth)
{
    QList<AccessibleItem> items;
    for (int i = 0; face && i < face->childCount(); ++i)
        if (QAccessibleInterface *child = face->child(i))
            items.push_back({child->text(QAccessible::Name), child->rect().translated(-origin),
                             depth > 0 ? childrenOf(child, origin, depth - 1) : QList<AccessibleItem>()});
    return items;
}

} // namespace

QList<AccessibleItem> FlowTest::accessibleItems(QWidget *list)
{
    QAccessibleInterface *face = list ? QAccessible::queryAccessibleInterface(list) : nullptr;
    if (!face)
        return {};
    // Offscreen no screen reader runs, so item views never tell their accessible cells of a model
    // reset and keep cells of rows that are gone: read them as after one.
    if (QAccessibleTableInterface *table = face->tableInterface()) {
        QAccessibleTableModelChangeEvent reset(list, QAccessibleTableModelChangeEvent::ModelReset);
        table->modelChange(&reset);
    }
    return childrenOf(face, list->mapToGlobal(QPoint(0, 0)), 1);
}

// Works in two phases: wait until a row with the prefix appears, then wait until it stops moving.
// On failure it lists the rows it saw and returns nothing.
std::optional<AccessibleItem> FlowTest::waitForItem(QWidget *list, const QString &prefix,
                                                    std::chrono::milliseconds timeout)
{
    std::optional<AccessibleItem> found;
    (void)waitUntil(
        [&] {
            for (const AccessibleItem &item : accessibleItems(list))
                if (item.name.startsWith(prefix)) {
                    found = item;
                    return true;
                }
            return false;
        },
        timeout);
    // A person presses a row once it stays put: the list lays itself out again as records arrive.
    for (int i = 0; found && i < 20; ++i) {
        // A row at y 120 that is at 176 after 100 ms and still at 176 after the next 100 ms is
        // returned in the second round. After 20 rounds, about two seconds, a row still moving is
        // returned where it was last seen.
        const QRect was = found->rect;
        settle(std::chrono::milliseconds(100));
        // Cleared so that a row which vanished meanwhile ends the loop and is reported as missing,
        // not returned with an old position.
        found.reset();
        for (const AccessibleItem &item : accessibleItems(list))
            if (item.name.startsWith(prefix)) {
                found = item;
                break;
            }
        if (found && found->rect == was)
            break;
    }
    if (!found) {
        QStringList seen;
        for (const AccessibleItem &item : accessibleItems(list))
            seen << item.name;
        ADD_FAILURE() << "no row \"" << prefix.toStdString() << "\" in the list; it shows: "
                      << seen.join(QStringLiteral(" | ")).toStdString();
    }
    return found;
}

bool FlowTest::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    return testing_support::waitUntil(condition, timeout);
}

void FlowTest::settle(std::chrono::milliseconds time)
{
    // Keeps the event loop running while it waits; a plain sleep would freeze the window under
    // test.
    QTest::qWait(int(time.count()));
}

// `at` is in the widget's own coordinates and defaults to its centre.
void FlowTest::click(QWidget *widget, std::optional<QPoint> at)
{
    ASSERT_NE(widget, nullptr);
    // Pending layouts first: the press goes where the widget is shown now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPoint point = at.value_or(widget->rect().center());
    // The pointer lands on whatever is drawn there (a scroll area's viewport, a child).
    QWidget *target = widget;
    QPoint local = point;
    if (QWidget *child = widget->childAt(point)) {
        // The point must be restated for the child: with a viewport starting at (0, 32), the point
        // (20, 50) of the list becomes (20, 18).
        local = child->mapFrom(widget, point);
        target = child;
    }
    QTest::mouseMove(target, local);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
    settle();
}

void FlowTest::type(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
    // The focus widget is looked up once, so all characters go to it even if typing moves the
    // focus.
    QTest::keyClicks(focus, text);
    settle();
}

// Reads through the accessible text interface, so it isn't tied to one editor class. A widget
// without that interface gives the same empty string as an empty editor.
QString FlowTest::editableText(QWidget *widget)
{
    QAccessibleInterface *accessible = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    QAccessibleTextInterface *text = accessible ? accessible->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

// Adds to what the field holds; to replace it, select and delete the text first, as the filter
// flow does. The focus may land on an inner editor, so a focused descendant counts too.
void FlowTest::type(QWidget *widget, const QString &text)
{
    ASSERT_NE(widget, nullptr);
    click(widget);
    ASSERT_TRUE(widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()))
        << "a click did not focus \"" << widget->accessibleName().toStdString() << "\"";
    type(text);
}

void FlowTest::key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    // With nothing focused the key goes to the main window, so window-wide shortcuts can still be
    // tried.
    if (!target)
        target = m_host.get();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

namespace {

// Where a point of `widget` lies in the window that takes the pointer's events.
std::pair<QWindow *, QPoint> windowPoint(QWidget *widget, QPoint at)
{
    QWidget *top = widget->window();
    return {top->windowHandle(), widget->mapTo(top, at)};
}

QPointingDevice *touchScreen()
{
    // Shared by all swipes, so the process registers one touch device, and does so when a flow
    // first needs it.
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

} // namespace

// Unlike click(), this sends the event to the window and leaves it to Qt to choose the widget and
// to keep sending it the moves until release. It does not settle, so the button is still down when
// it returns.
void FlowTest::press(QWidget *widget, QPoint at)
{
    ASSERT_NE(widget, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto [window, point] = windowPoint(widget, at);
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, point);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, point);
}

void FlowTest::moveTo(QWidget *widget, QPoint at)
{
    ASSERT_NE(widget, nullptr);
    // The point is mapped anew at each call: if the widget itself moves during a drag, the same
    // `at` lands elsewhere in the window.
    const auto [window, point] = windowPoint(widget, at);
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, point);
}

void FlowTest::release(QWidget *widget, QPoint at)
{
    ASSERT_NE(widget, nullptr);
    const auto [window, point] = windowPoint(widget, at);
    ASSERT_NE(window, nullptr);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, point);
    settle();
}

void FlowTest::drag(QWidget *widget, QPoint from, QPoint to)
{
    press(widget, from);
    constexpr int kStep = 12; // px a move, about what a quick hand reports
    const QPoint way = to - from;
    // From (10, 10) to (70, 34) the way is 60 + 24 = 84, so 7 moves, the first to (19, 13) and the
    // last exactly to the end. The minimum of 1 gives even a tiny drag a move between press and
    // release.
    const int steps = std::max(1, way.manhattanLength() / kStep);
    for (int i = 1; i <= steps; ++i) {
        moveTo(widget, from + way * i / steps);
        // Lets the program answer each move before the next one is sent.
        testing_support::processEvents();
    }
    release(widget, to);
}

void FlowTest::wheel(QWidget *widget, QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NE(widget, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *top = widget->window();
    const QPoint inTop = widget->mapTo(top, at);
    // Looked up from the top of the window, so something lying over the widget gets the wheel, as
    // it would under a real pointer.
    QWidget *target = top->childAt(inTop);
    if (!target)
        target = top;
    const QPointF local = target->mapFrom(top, QPointF(inTop));
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // As the system delivers it: a spontaneous event travels up to the parents nobody took it from.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Handed to notify() directly because QCoreApplication::sendEvent() would clear the
    // spontaneous mark again.
    QApplication::instance()->notify(target, &event);
    settle();
}

void FlowTest::swipe(QWidget *widget, QPoint from, QPoint to)
{
    ASSERT_NE(widget, nullptr);
    QWidget *top = widget->window();
    constexpr int kSteps = 6;
    // Each statement sends its own touch event when its temporary sequence object is destroyed.
    // From x 200 to 80 the moves go to 180, 160, 140, 120, 100 and 80, and the finger lifts at 80.
    QTest::touchEvent(top, touchScreen()).press(0, from, widget);
    for (int i = 1; i <= kSteps; ++i)
        QTest::touchEvent(top, touchScreen()).move(0, from + (to - from) * i / kSteps, widget);
    QTest::touchEvent(top, touchScreen()).release(0, to, widget);
    settle();
}

// Needs an existing account. The login opens a session apart from the program's, which is why the
// sign-up flow expects two. The token is kept for the whole test; a failed login leaves it empty,
// so the next call tries again.
QString FlowTest::accessToken()
{
    if (!m_token.isEmpty())
        return m_token;
    auto client = server_tests::clientFor(m_server);
    const Json credentials = {{"email", m_email.toStdString()}, {"password", password().toStdString()}};
    const auto login = client->Post("/auth/login", toolkit::json::dump(credentials), "application/json");
    EXPECT_TRUE(login && login->status == 200) << describe(QStringLiteral("/auth/login"), login);
    const Json body = server_tests::jsonBody(login);
    if (body.is_object() && body.contains("access_token") && body["access_token"].is_string())
        m_token = QString::fromStdString(body["access_token"].get<std::string>());
    return m_token;
}

Json FlowTest::stored(const QString &path)
{
    auto client = server_tests::clientFor(m_server);
    const auto reply =
        client->Get(path.toStdString(), {{"Authorization", "Bearer " + accessToken().toStdString()}});
    // Counts on every call: inside waitUntil(), one answer other than 200 fails the test even if a
    // later poll succeeds.
    EXPECT_TRUE(reply && reply->status == 200) << describe(path, reply);
    return server_tests::jsonBody(reply);
}

Json FlowTest::post(const QString &path, const Json &body)
{
    auto client = server_tests::clientFor(m_server);
    const auto reply = client->Post(path.toStdString(), {{"Authorization", "Bearer " + accessToken().toStdString()}},
                                    toolkit::json::dump(body), "application/json");
    // Any 2xx status passes, since a write may answer with something other than 200.
    EXPECT_TRUE(reply && reply->status >= 200 && reply->status < 300) << describe(path, reply);
    return server_tests::jsonBody(reply);
}

Json FlowTest::put(const QString &path, const Json &body)
{
    auto client = server_tests::clientFor(m_server);
    const auto reply = client->Put(path.toStdString(), {{"Authorization", "Bearer " + accessToken().toStdString()}},
                                   toolkit::json::dump(body), "application/json");
    EXPECT_TRUE(reply && reply->status >= 200 && reply->status < 300) << describe(path, reply);
    return server_tests::jsonBody(reply);
}

} // namespace flows

namespace flows {

// The id is chosen here and replaces any "id" in the fields, so the caller knows it without
// reading the reply. It is returned even when the post failed, with the failure recorded.
QString FlowTest::create(const QString &path, Json fields)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    fields["id"] = id.toStdString();
    post(path, fields);
    return id;
}

QString FlowTest::createTask(const QString &title, Json fields)
{
    // The title argument wins over a "title" in the fields: {"priority": "high"} with "Ship the
    // launch" is sent with both, plus the id that create() adds.
    fields["title"] = title.toStdString();
    return create(QStringLiteral("/tasks"), std::move(fields));
}

} // namespace flows
