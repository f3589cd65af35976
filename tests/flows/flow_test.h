#pragma once
// Whole flows through the real main window, driven as a person does: the real varnoset-server
// on loopback, the application booted on the host window as the program does, shown at the
// width the test is instantiated with (VARNOSET_FLOW_WIDTHS), and small steps to find what is on
// screen by the name a screen reader would say or the text a person reads, click it, type,
// wait, close and start again, and read what the server stored.
//
// A flow for a new screen:
//
//     class ExampleFlow : public flows::FlowTest {};
//     TEST_P(ExampleFlow, WhatThePersonDoes)
//     {
//         createAccount();                 // records made now are there at the sign-in
//         const QString id = createTask(QStringLiteral("Fix the sink"));
//         signInThroughApi();              // or signUpThroughUi() when the flow is about it
//         go(QStringLiteral("/tasks/") + id);
//         click(waitFor(QStringLiteral("More options")));
//         ...
//         EXPECT_EQ(stored(QStringLiteral("/tasks/") + id)["title"], "Fix the sink");
//     }
//     VARNOSET_FLOW_WIDTHS(ExampleFlow);

#include "tests/support/server_fixture.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace boot {
struct BootEnvironment;
}
namespace runner {
class HostWindow;
}
namespace toolkit::state {
class Container;
}

namespace flows {

using toolkit::json::Json;

// One row of a painted list as a screen reader reads it, with its parts (a check box, buttons).
struct AccessibleItem {
    QString name;
    QRect rect; // in the list widget's coordinates
    QList<AccessibleItem> parts;

    // The part whose name starts with `prefix`.
    [[nodiscard]] std::optional<AccessibleItem> part(const QString &prefix) const;
};

class FlowTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override;
    void TearDown() override;

    // What a flow adds to the server's start (before SetUp starts it) and to each launch's start
    // of the program (before its boot).
    virtual void adjustServer(testing_support::TestServer::Options &) {}
    virtual void adjustBoot(boot::BootEnvironment &) {}

    [[nodiscard]] int width() const { return GetParam(); }
    [[nodiscard]] testing_support::TestServer &server() { return m_server; }

    // --- the program -------------------------------------------------------------------------
    // Boots the application on a new host window (the data folder and preferences of the earlier
    // runs kept) and waits for its first frame at the flow's width.
    void launch();
    // The window's close button, as a person clicks it; waits until the window has gone.
    void closeWindow();
    // The program ended and started again.
    void restart();
    // The device's time zone (an IANA name) for the runs that follow; back to the machine's at
    // the end of the test. Before launch().
    void useTimeZone(const QString &zone);
    // A path in the run's own home (its preferences, the desktop's autostart folder).
    [[nodiscard]] QString homeFile(const QString &path) const { return m_home.filePath(path); }
    // The host window; none before launch() and after closeWindow().
    [[nodiscard]] runner::HostWindow *window() const { return m_host.get(); }
    // The main window's state container (to follow the router in a wait, never to change state).
    [[nodiscard]] toolkit::state::Container &container() const;
    [[nodiscard]] QString location() const;
    // Goes to a route as a link does.
    void go(const QString &location);

    // --- the account -------------------------------------------------------------------------
    // Creates the account through the API, past the onboarding (once; records made before the
    // sign-in are in the lists the program loads at start).
    void createAccount();
    // createAccount(), then signs in through the sign-in screen.
    void signInThroughApi();
    // Fills the registration screen and submits it (the sign-in screen's "Sign up" link
    // first when the sign-in screen shows).
    void signUpThroughUi();
    [[nodiscard]] const QString &email() const { return m_email; }
    [[nodiscard]] static QString password() { return QStringLiteral("correct horse 42"); }

    // --- what is on screen -------------------------------------------------------------------
    // The visible widget whose accessible name, button text, label text or object name is
    // `name`, searched under `within` (the window when none); the first in tree order.
    [[nodiscard]] QWidget *find(const QString &name, QWidget *within = nullptr) const;
    [[nodiscard]] QWidget *waitFor(const QString &name, QWidget *within = nullptr,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    [[nodiscard]] QWidget *findWhere(const std::function<bool(QWidget *)> &match,
                                     QWidget *within = nullptr) const;
    // The text of an editable text widget, read as a screen reader does.
    [[nodiscard]] static QString editableText(QWidget *widget);
    // Whether a visible text (label, button, field) reads `text` anywhere in the window.
    [[nodiscard]] bool showsText(const QString &text) const;
    // The rows of a painted list (its accessible children).
    [[nodiscard]] static QList<AccessibleItem> accessibleItems(QWidget *list);
    // The row of the list whose name starts with `prefix`, waited for until it stays put.
    [[nodiscard]] std::optional<AccessibleItem>
    waitForItem(QWidget *list, const QString &prefix, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    [[nodiscard]] bool waitUntil(const std::function<bool()> &condition,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Lets the event loop turn for a while (animations, debounces).
    void settle(std::chrono::milliseconds time = std::chrono::milliseconds(50));

    // --- what a person does ------------------------------------------------------------------
    void click(QWidget *widget, std::optional<QPoint> at = std::nullopt);
    void click(const QString &name) { click(waitFor(name)); }
    // Types into the focus widget, or into `widget` after clicking it.
    void type(const QString &text);
    void type(QWidget *widget, const QString &text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The mouse's left button at a point of `widget`, through its window as the pointer goes: the
    // press grabs the pointer, the moves (the button held) and the release go where it grabbed.
    void press(QWidget *widget, QPoint at);
    void moveTo(QWidget *widget, QPoint at);
    void release(QWidget *widget, QPoint at);
    // Pressed at `from`, moved to `to` a few pixels at a time (each move in a turn of the event
    // loop, as the pointer reports them), released there.
    void drag(QWidget *widget, QPoint from, QPoint to);
    // A wheel turn over a point of `widget` (120 a notch, x a sideways swipe of the touchpad), to
    // what lies there and on to its parents as far as none takes it.
    void wheel(QWidget *widget, QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A finger put down at `from`, moved across to `to` and lifted.
    void swipe(QWidget *widget, QPoint from, QPoint to);

    // --- what the server stored --------------------------------------------------------------
    // GET with the flow user's own session; the reply's JSON (a failure fails the test).
    [[nodiscard]] Json stored(const QString &path);
    // POST with the flow user's session: a record another client makes.
    Json post(const QString &path, const Json &body);
    // PUT with the flow user's session: a change another client saves.
    Json put(const QString &path, const Json &body);
    // A record another client made at `path` ("/tasks", "/projects", "/sections"), with a
    // client-made id as the application makes them; its id.
    QString create(const QString &path, Json fields);
    QString createTask(const QString &title, Json fields = Json::object());
    [[nodiscard]] QString accessToken();

private:
    testing_support::TestServer m_server;
    QTemporaryDir m_home;
    QByteArray m_previousHome;
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::unique_ptr<runner::HostWindow> m_host;
    QString m_email;
    QString m_token;
    std::optional<QByteArray> m_previousZone;
    bool m_accountMade = false;
};

// The widths every flow runs at: the narrow layout, a middle one and the wide one.
#define VARNOSET_FLOW_WIDTHS(Flow)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Widths, Flow, ::testing::Values(560, 1000, 1280),                    \
                             [](const ::testing::TestParamInfo<int> &info) {                       \
                                 return std::to_string(info.param) + "px";                         \
                             })

} // namespace flows
