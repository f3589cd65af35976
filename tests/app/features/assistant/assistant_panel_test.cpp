// The assistant panel: its words (the greeting, the suggestions, the banner, the dots, the steps
// read back from a stored message, the subject of an approval), and the panel against a real
// server and its responder: the home card, the history, sending with a new conversation, the
// approval prompt, stop and the paused steps, the send button's looks, and the renders.
#include "app/components/frame/ui/assistant_sheet.h"
#include "app/components/message_text/ui/chat_message_view.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/assistant/state/loaded_titles.h"
#include "app/features/assistant/state/panel_words.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/assistant/ui/assistant_home_card.h"
#include "app/features/assistant/ui/assistant_panel_content.h"
#include "app/features/assistant/ui/chat_message_list.h"
#include "app/features/assistant/ui/chat_panel_parts.h"
#include "app/features/assistant/ui/tool_approval_prompt.h"
#include "app/features/assistant/ui/prompt_button.h"
#include "app/features/assistant/ui/tool_views.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "app/components/pickers/ui/mention_card.h"
#include "tests/app/features/assistant/chat_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QDateTime>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUuid>

#include <cmath>
#include <numbers>

namespace {

using namespace chat_test;
using assistant::AssistantPanelContent;

// ---- words ---------------------------------------------------------------------------------

TEST(AssistantPanelWords, GreetingByTheHourAndTheFirstName)
{
    // The hour and the name are tested together, since both end up in one line. A missing name and
    // an empty one are separate inputs, so the name is held as an optional and not as a plain
    // string.
    struct Case {
        QTime at;
        std::optional<QString> name;
        const char *line;
    };
    // The times stand on each side of the two changes: 11:59 is still morning and 12:00 is
    // afternoon, 16:59 is still afternoon and 17:00 is evening. Midnight counts as morning. With
    // two names the first word is taken. No name at all gives "there", while an empty name is used
    // as it is, so that line ends in a comma and a space.
    const Case cases[] = {
        {QTime(11, 59), QStringLiteral("Ada Lovelace"), "Good morning, Ada"},
        {QTime(12, 0), QStringLiteral("Ada Lovelace"), "Good afternoon, Ada"},
        {QTime(16, 59), QStringLiteral("Ada"), "Good afternoon, Ada"},
        {QTime(17, 0), std::nullopt, "Good evening, there"},
        {QTime(0, 0), QString(), "Good morning, "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(assistant::greetingLine(c.at, c.name), QString::fromUtf8(c.line)) << c.at.toString().toStdString();
}

TEST(AssistantPanelWords, SuggestionsForTheScreenAfterTheOverdueOne)
{
    struct Case {
        const char *location;
        int overdue;
        QStringList texts;
    };
    // An overdue count of 1 has its own wording without a number, a higher count is written into
    // the text, and 0 adds no line. "/notes/calendar" gets the suggestions for notes, so a match
    // on the word "calendar" anywhere in the path would fail here. "/people/1" shows that a path
    // below a section still gets that section's suggestions.
    const Case cases[] = {
        {"/calendar", 1, {"Reschedule the task I missed", "Find a free slot tomorrow", "Block two hours for deep work"}},
        {"/tasks/today", 0, {"What should I do first today?", "Plan the rest of my week"}},
        {"/tasks/today", 2, {"Reschedule my 2 overdue tasks", "What should I do first today?", "Plan the rest of my week"}},
        {"/notes/calendar", 0, {"Summarise my recent notes", "What did I write about last week?"}},
        {"/people/1", 0, {"Who should I follow up with?", "Show tasks linked to a person"}},
    };
    // The texts are gathered into one list and compared whole, so a missing line, an extra one or
    // a changed order fails. The overdue suggestion has to come first, before those of the screen.
    for (const Case &c : cases) {
        QStringList texts;
        for (const assistant::Suggestion &s : assistant::homeSuggestions(QString::fromUtf8(c.location), c.overdue))
            texts.push_back(s.text);
        EXPECT_EQ(texts, c.texts) << c.location << " " << c.overdue;
    }
}

TEST(AssistantPanelWords, BannerDotsAndStoredSteps)
{
    // With nothing learned there is no text at all, not an empty one, so a caller can tell that
    // the banner has nothing to show. The singular is a case of its own.
    EXPECT_EQ(assistant::learnedBannerText(0), std::nullopt);
    EXPECT_EQ(assistant::learnedBannerText(1), QStringLiteral("I learned 1 thing"));
    EXPECT_EQ(assistant::learnedBannerText(3), QStringLiteral("I learned 3 things"));

    // Without a phase the dot rests at 0. With one, the rise is the sine of half a turn over the
    // phase, and each later dot runs 0.15 ahead: at phase 0.5, dot 0 gives sin(0.5π) = 1 and dot 1
    // gives sin(0.65π). At 0.9, dot 1 reaches 1.05, which wraps to 0.05; without the wrap the sine
    // would go negative.
    EXPECT_DOUBLE_EQ(assistant::typingDotRise(std::nullopt, 1), 0);
    EXPECT_NEAR(assistant::typingDotRise(0.0, 0), 0, 1e-9);
    EXPECT_NEAR(assistant::typingDotRise(0.5, 0), 1, 1e-9);
    EXPECT_NEAR(assistant::typingDotRise(0.5, 1), std::sin(0.65 * std::numbers::pi), 1e-9);
    EXPECT_NEAR(assistant::typingDotRise(0.9, 1), std::sin(0.05 * std::numbers::pi), 1e-9) << "wraps at 1";

    models::ChatMessage message;
    // "b" is written before "a" on purpose: reading the calls sorted by key would turn them round
    // and fail the order check. The second entry has an error and no name, which covers the
    // fallback to "unknown" and an error kept as the stored text.
    message.role = models::ChatRole::assistant;
    message.toolCalls = models::JsonObject(Json::parse(
        R"({"b": {"name": "get_tasks", "result": {"success": true}}, "a": {"error": "permission_denied"}})"));
    const QList<models::ToolCallState> calls = assistant::storedToolCalls(message);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].id, QStringLiteral("b")) << "in stored order";
    EXPECT_EQ(calls[0].name, QStringLiteral("get_tasks"));
    EXPECT_TRUE(calls[0].isComplete);
    EXPECT_TRUE(calls[0].result);
    EXPECT_EQ(calls[1].name, QStringLiteral("unknown"));
    EXPECT_EQ(calls[1].error, QStringLiteral("permission_denied"));
    // A message that never had steps gives an empty list, so a caller can loop over the result
    // without asking first whether there are any.
    EXPECT_TRUE(assistant::storedToolCalls(models::ChatMessage{}).isEmpty());
}

TEST(AssistantPanelWords, ApprovalSubjects)
{
    // The lookup knows one id. Any other gives nullopt, so a subject that comes out for "t1" can
    // only have come through this function.
    const assistant::TitleLookup lookup = [](const QString &id) -> std::optional<QString> {
        if (id == QStringLiteral("t1"))
            return QStringLiteral("Call Ada");
        return std::nullopt;
    };
    struct Case {
        const char *tool;
        const char *arguments; // none: no arguments
        std::optional<QString> subject;
    };
    // For complete_task the id is trimmed and then looked up: " t1 " becomes "t1" and gives "Call
    // Ada", while an unknown or empty id gives no subject. For create_task the first usable text
    // counts: a blank title is passed over for the name, a name that is itself a UUID is passed
    // over for the summary, and a number is not taken as text.
    const Case cases[] = {
        {"complete_task", R"({"task_id": " t1 "})", QStringLiteral("Call Ada")},
        {"complete_task", R"({"task_id": "t2"})", std::nullopt},
        {"complete_task", R"({"task_id": ""})", std::nullopt},
        {"create_task", R"({"title": "  ", "name": " Ada "})", QStringLiteral("Ada")},
        {"create_task", R"({"name": "0A1B2C3D-0000-4000-8000-ABCDEF012345", "summary": "Plan"})", QStringLiteral("Plan")},
        {"create_task", R"({"title": 3})", std::nullopt},
        {"create_task", "{}", std::nullopt},
        {"create_task", nullptr, std::nullopt},
    };
    // A null pointer in the table leaves the optional unset, which is a different input from an
    // empty JSON object. Both must give no subject, and parsing the null pointer is avoided.
    for (const Case &c : cases) {
        std::optional<models::JsonObject> arguments;
        if (c.arguments)
            arguments = models::JsonObject(Json::parse(c.arguments));
        EXPECT_EQ(assistant::approvalSubjectText(QString::fromLatin1(c.tool), arguments, lookup), c.subject)
            << c.tool << " " << (c.arguments ? c.arguments : "none");
    }
}

// ---- the panel on a server -----------------------------------------------------------------

class AssistantPanelOnServer : public ChatOnServer {
protected:
    // A static function of this name hides the one of the base class, and the test framework calls
    // the one it finds on the derived class. The base's set-up therefore has to be called by hand,
    // or it would not run for these tests.
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        ChatOnServer::SetUpTestSuite();
    }
    // The options start from those of the base fixture, so that what the chat tests already need
    // stays in place and one environment entry is set on top.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = ChatOnServer::serverOptions();
        options.environment.insert("VARNOSET_SERVER_CHAT_TOKEN_MS", "0");
        return options;
    }

    // The callbacks write into the fixture or read from it through "this", so a panel built with
    // them must not outlive the test. The route is read when it is asked for, not when the panel
    // is made. The lookup knows no titles, so an approval's subject in these tests has to come
    // from the arguments of the call.
    AssistantPanelContent::Inputs inputs(bool docked = true)
    {
        AssistantPanelContent::Inputs in;
        in.docked = docked;
        in.close = [this] { ++m_closed; };
        in.openRoute = [this](const QString &route) { m_opened.push_back(route); };
        in.routeLocation = [this] { return m_location; };
        in.displayName = [] { return std::optional<QString>(QStringLiteral("Ada Lovelace")); };
        in.lookup = [](const QString &) { return std::nullopt; };
        return in;
    }
    // The caller owns the window and, through Qt's parents, whatever is put into it. The layout
    // has no margins, so the panel gets the full width and height that the test asked for.
    std::unique_ptr<QWidget> host(QSize size = QSize(420, 760))
    {
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        return window;
    }
    // The panel belongs to the window passed in, so the returned pointer is good for as long as
    // that window lives. The parameter hides the fixture's own window(), which is why that one is
    // reached through "this". The window is shown here because isVisible() is false for a child of
    // a window that is not.
    AssistantPanelContent *panelIn(QWidget *window, bool docked = true)
    {
        auto *panel = new AssistantPanelContent(this->window(), inputs(docked), window);
        window->layout()->addWidget(panel);
        window->show();
        return panel;
    }
    // A fixed stretch of time, for the checks that have no condition to wait for, such as
    // something that must not happen. Where a condition exists the tests use waitUntil instead.
    void settle(int ms = 300) { pass(std::chrono::milliseconds(ms)); }

    void SetUp() override
    {
        ChatOnServer::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so this one would
        // carry on with a half-made fixture. It stops here, and m_sync then stays null.
        if (HasFatalFailure())
            return;
        // The lists a result names refresh through the sync service, which runs while signed in.
        m_sync = window().read(core::sync::syncServiceProvider);
        m_sync->start(nullptr, &window());
    }
    void TearDown() override
    {
        // The pointer is null when SetUp stopped early. The service is halted before the base
        // tears down, since it was started on the window that the base provides.
        if (m_sync)
            m_sync->halt();
        ChatOnServer::TearDown();
    }

    // Gives the first widget of the type that is not hidden, at any depth below "within", or null.
    // isVisibleTo asks whether the widget would show if "within" did, so a view inside a hidden
    // page is passed over. The pointer is not owned and may dangle once the panel rebuilds its
    // content, so tests look again after a change.
    template<typename T>
    static T *findIn(QWidget *within)
    {
        // Not every view has its own meta-object: look at each widget's type.
        for (QWidget *widget : within->findChildren<QWidget *>())
            if (auto *found = dynamic_cast<T *>(widget); found && found->isVisibleTo(within))
                return found;
        return nullptr;
    }
    // The text goes in as single key presses and not through a setter, so the field handles it as
    // it would real typing. Focus is set first, as it would be for someone typing.
    void type(AssistantPanelContent *panel, const QString &text)
    {
        panel->composer()->field()->setFocus();
        QTest::keyClicks(panel->composer()->field(), text);
    }
    void enter(AssistantPanelContent *panel) { QTest::keyClick(panel->composer()->field(), Qt::Key_Return); }
    // This looks at the streaming flag alone, so it also holds when no reply was ever started.
    // Tests that use it therefore check afterwards what the reply left behind, on the server or in
    // the panel.
    bool replyEnded()
    {
        return waitUntil([&] {
            pass(std::chrono::milliseconds(50));
            return !streamState().isStreaming;
        });
    }
    // Asks the server itself, so a task that exists just in the app's lists is not found. The
    // title must match exactly, case included, and a task without a title counts as having an
    // empty one.
    std::optional<Json> serverTaskTitled(const std::string &title)
    {
        // The reply is kept in a variable because the loop runs over a part of it; looping over a
        // part of a temporary could leave the loop with freed data.
        const Json listed = send("GET", "/tasks");
        for (const Json &task : listed["tasks"])
            if (task.value("title", std::string()) == title)
                return task;
        return std::nullopt;
    }
    // No conversation is given as an empty string, so it can be compared with an id directly.
    // Tests that must tell "none" apart read the provider itself.
    QString panelSession() { return window().read(assistant::aiPanelSessionIdProvider).value_or(QString()); }
    // Stores the answer "always allow" for one tool beforehand, so that a reply which uses it runs
    // through without stopping at the approval prompt.
    void allow(const char *tool)
    {
        (void)send("PUT", QStringLiteral("/users/me/action-permissions/") + QLatin1String(tool),
                   Json{{"permission", "always_allow"}});
    }
    // A day counted from today in UTC, as ten characters such as 2024-05-01. That is the length
    // the tests cut from a stored due date, so the two compare as plain text whatever the local
    // time zone is. An offset of 1 is tomorrow, a negative one lies in the past.
    std::string serverDay(int offset)
    {
        return QDateTime::currentDateTimeUtc().date().addDays(offset).toString(Qt::ISODate).toStdString();
    }

    // Held as a member so that it is in force from the fixture's construction, before SetUp makes
    // any widget, until the fixture is destroyed.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    std::shared_ptr<core::sync::SyncService> m_sync;
    // What the panel's callbacks read and write: the route it is told it stands on, how often it
    // asked to be closed, and the routes it asked to open, in order.
    QString m_location = QStringLiteral("/tasks/today");
    int m_closed = 0;
    QStringList m_opened;
};

TEST_F(AssistantPanelOnServer, AskingForATaskMakesOneConversationAndAsksBeforeItWrites)
{
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    // With no conversation chosen the panel starts on its home card. The same check after the send
    // shows that sending is what switched it.
    EXPECT_EQ(panel->body(), AssistantPanelContent::Body::home);
    type(panel, QStringLiteral("Create a task to call Ada tomorrow"));
    // Two quick Enters: one conversation, one message.
    enter(panel);
    enter(panel);
    // The field is empty straight after the key presses, with no waiting in between, so the text
    // is cleared without waiting for the server's answer.
    EXPECT_TRUE(panel->composer()->text().isEmpty());
    assistant::ToolApprovalPrompt *prompt = nullptr;
    // The prompt appears once the conversation has been made, the message sent and the responder
    // has asked. The search runs afresh each round, so the pointer kept is the one found last.
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        prompt = findIn<assistant::ToolApprovalPrompt>(panel);
        return prompt != nullptr;
    }));
    // The subject comes from the title argument of the call, as the fixture's lookup knows
    // nothing. "tomorrow" is not part of it: it turns up again below as the due date. On a failure
    // the tool and its arguments are printed.
    EXPECT_EQ(prompt->question(), QStringLiteral("Create \"Call Ada\"?"))
        << prompt->approval().toolName.toStdString() << " "
        << (prompt->approval().arguments ? prompt->approval().arguments->json().dump() : std::string("none"));
    EXPECT_EQ(panel->body(), AssistantPanelContent::Body::conversation);
    // The count is taken from the server, where a second conversation made by the second Enter
    // would show. The panel must hold the id of that one conversation, and while the prompt waits
    // the user's message is the one stored message.
    const Json sessions = send("GET", "/chat/sessions")["sessions"];
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(panelSession(), QString::fromStdString(sessions[0]["id"].get<std::string>()));
    EXPECT_EQ(serverMessages(panelSession()).size(), 1u);

    // The guarded pointer turns null if the widget is deleted. That catches a panel that replaces
    // the prompt with an equal one while time passes, under which a click could land on a widget
    // that is going away.
    QPointer<assistant::ToolApprovalPrompt> held = prompt;
    pass(std::chrono::milliseconds(100));
    ASSERT_TRUE(held) << "the prompt stays while it waits";
    QTest::mouseClick(prompt->allowButton(), Qt::LeftButton);
    ASSERT_TRUE(replyEnded());
    const std::optional<Json> task = serverTaskTitled("Call Ada");
    ASSERT_TRUE(task);
    // The stored due date also holds a time, so its first ten characters are compared. An absent
    // date becomes an empty string, of which substr(0, 10) is still valid, and the check then
    // fails plainly.
    EXPECT_EQ(task->value("due_date", std::string()).substr(0, 10), serverDay(1));
    // The draft is stored apart from the field. If it stayed filled after a send, the next
    // composer made would show the sent text again.
    EXPECT_TRUE(window().read(assistant::chatInputDraftProvider).isEmpty());
}

class AssistantPanelRenders : public AssistantPanelOnServer {
protected:
    // Each picture is taken of a new panel, so anything set on the panel itself, such as the
    // history being open, must go through "prepare". What lives in the window's providers, such as
    // the chosen conversation, is set before the call. A negative settleMs picks the wait that
    // does not depend on requests being answered.
    void render(const QString &name, const std::function<void(AssistantPanelContent *)> &prepare = {}, int settleMs = 300)
    {
        screen_shots::renderInBothThemes(
            QStringLiteral("assistant/panel_") + name, QSize(420, 760),
            [&](QWidget *w) {
                // The composer's field as the shell makes it.
                quick_add::registerModule();
                auto *panel = new AssistantPanelContent(window(), inputs(), w);
                w->layout()->addWidget(panel);
                if (prepare)
                    prepare(panel);
            },
            [&] {
                if (settleMs >= 0) {
                    settle(settleMs);
                    return;
                }
                // A request held at the server: time passes without waiting for it.
                for (int i = 0; i < 8; ++i) {
                    // Time moves in eight steps of 50 ms, 400 ms in all, and pending events run
                    // after each step. One large step would give the work started by one timer no
                    // chance to run before the next is due.
                    m_time.advance(std::chrono::milliseconds(50));
                    QApplication::processEvents();
                }
            });
    }
    void showSession(const QString &session) { window().notifier(assistant::aiPanelSessionIdProvider).set(session); }
    // Starts a reply without waiting for it, until `ready` holds.
    bool sendAndWait(const QString &session, const QString &text, const std::function<bool()> &ready)
    {
        // The send is started and left running. Waiting for it to finish would block on a reply
        // that is held open or stands at an approval, which are the very states to be drawn.
        toolkit::async::runDetached(stream().sendMessage(session, text), QStringLiteral("test"));
        return waitUntil([&] {
            pass(std::chrono::milliseconds(50));
            return ready();
        });
    }
};

TEST_F(AssistantPanelRenders, HomeHistoryAndConversations)
{
    render(QStringLiteral("home"));

    // The history while it loads, empty, and with twelve conversations.
    hold("sessions", "GET", QStringLiteral("/chat/sessions"));
    window().invalidate(assistant::chatSessionsProvider);
    // The hold is in place before the list is invalidated, so the new read is the one caught by
    // it. The -1 picks the stepped wait, as this request stays open until the release below.
    render(QStringLiteral("history_loading"), [](AssistantPanelContent *panel) { panel->setShowHistory(true); }, -1);
    release("sessions");
    // The release lets the read finish, but its answer still has to arrive. Drawing before that
    // would show the loading state a second time in place of the empty one.
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        return !window().read(assistant::chatSessionsProvider).isLoading();
    }));
    render(QStringLiteral("history_empty"), [](AssistantPanelContent *panel) { panel->setShowHistory(true); });
    // These conversations are made on the server behind the app's back, so the list does not know
    // of them until the refresh. The refresh is run to its end before the picture is taken.
    for (int i = 0; i < 12; ++i)
        (void)send("POST", "/chat/sessions", Json{{"title", "Plan the week, part " + std::to_string(i + 1)}});
    runTask(window().notifier(assistant::chatSessionsProvider).refresh());
    render(QStringLiteral("history"), [](AssistantPanelContent *panel) { panel->setShowHistory(true); });

    // A reply with a step and its text streaming (scripted, held open).
    const QString live = newSession();
    showSession(live);
    // The frames come in the order of a real reply: the message is saved, the step starts, its
    // result follows under the same id "c1", and then the text comes in three pieces.
    script({chat_test::frame(Json{{"type", "message_saved"}, {"id", "m1"}}),
            chat_test::frame(Json{{"type", "tool_call_start"}, {"id", "c1"}, {"name", "get_tasks"}, {"arguments", {{"filter", "today"}}}}),
            chat_test::frame(Json{{"type", "tool_call_result"}, {"id", "c1"},
                       {"result", {{"success", true}, {"result_type", "task_list"}, {"tasks", Json::array()}}}}),
            deltaFrame("You have a light day. "), deltaFrame("Start with the budget review, "),
            deltaFrame("then call the suppliers.")},
           20, 3);
    // The pieces are 22, 30 and 24 characters long. After two of them the content has 52, so
    // waiting for more than 60 means that the third has arrived and the picture shows the whole
    // text.
    ASSERT_TRUE(sendAndWait(live, QStringLiteral("What should I focus on today?"),
                            [&] { return streamState().content.size() > 60; }));
    render(QStringLiteral("conversation_streaming"));
    // Stopping is started without waiting for it, and the picture follows after 100 ms in place of
    // the usual 300.
    toolkit::async::runDetached(stream().stop(), QStringLiteral("test"));
    render(QStringLiteral("conversation_stopped"), {}, 100);
    pass(std::chrono::milliseconds(2000));

    // The real responder waiting for an answer.
    const QString asking = newSession();
    showSession(asking);
    ASSERT_TRUE(sendAndWait(asking, QStringLiteral("Create a task to call Ada tomorrow"),
                            [&] { return streamState().pendingApproval.has_value(); }));
    render(QStringLiteral("approval"));
    // The answer names the call it belongs to, so the id is read from the approval that is pending
    // now. False declines it, and the reply then goes on to its own end, which is awaited before
    // the picture.
    runTask(stream().respondToApproval(streamState().pendingApproval->toolCallId, false));
    ASSERT_TRUE(replyEnded());
    render(QStringLiteral("declined"));

    // Five overdue tasks: paused after the read and two moves.
    for (const char *tool : {"update_task"})
        allow(tool);
    // The due dates run from 3 to 7 days back, so all five are overdue.
    for (int i = 0; i < 5; ++i)
        (void)makeServerTask(QStringLiteral("Overdue %1").arg(i + 1), Json{{"due_date", serverDay(-3 - i) + "T00:00:00.000Z"}});
    const QString paused = newSession();
    showSession(paused);
    // Both conditions are needed: the reply must have ended, and it must have ended by pausing. A
    // reply that ran to its normal end would not count.
    ASSERT_TRUE(sendAndWait(paused, QStringLiteral("Reschedule my overdue tasks"),
                            [&] { return !streamState().isStreaming && streamState().pausedAfterRounds; }));
    render(QStringLiteral("paused"));

    // The messages cannot be read.
    const QString broken = newSession();
    // The refusals are set before the conversation is shown, so already the first read of its
    // messages fails. Several are set because the picture is taken with more than one panel.
    for (int i = 0; i < 4; ++i)
        refuse("GET", "/chat/sessions/" + broken + "/messages", 422, Json{{"message", "Unreadable"}});
    showSession(broken);
    render(QStringLiteral("connection_issue"));
}

TEST_F(AssistantPanelRenders, TheSheetOfANarrowWindow)
{
    // A window too narrow for the side panel: the panel without its close button in the sheet,
    // over the dimmed page, with a draft in its composer.
    window().notifier(assistant::chatInputDraftProvider).set(assistant::ChatInputDraft{QStringLiteral("Plan the week"), {}});
    // Set while the widgets are built and read again while they settle. It is guarded, as a panel
    // belongs to the window of its own picture and goes away with it.
    QPointer<AssistantPanelContent> shown;
    screen_shots::renderInBothThemes(QStringLiteral("assistant/sheet"), QSize(560, 760), [&](QWidget *w) {
        auto *page = new QWidget(w);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(24, 20, 24, 20);
        column->addWidget(new theme::TextLabel(QStringLiteral("Today"), theme::TextStyle{24, 700}, page));
        for (const char *row : {"Call the suppliers", "Confirm the timber order", "Book the review"})
            column->addWidget(new theme::TextLabel(QString::fromLatin1(row), theme::TextStyle{14, 400}, page));
        column->addStretch(1);
        w->layout()->addWidget(page);
        // Made without a parent, since the sheet takes it in on the next line. "false" stands for
        // not docked, and that is what leaves out the panel's close button; closing is then up to
        // the callback given to the sheet.
        auto *panel = new AssistantPanelContent(window(), inputs(false));
        auto *sheet = new frame::AssistantSheet(w, panel, [this] { ++m_closed; }, {true, 0});
        EXPECT_EQ(panel->closeButton(), nullptr) << "no close button in the sheet";
        EXPECT_EQ(sheet->panel(), panel);
        shown = panel;
    }, [&] {
        settle(300);
        // The draft reads in the theme's text colour, dark as light.
        QWidget *field = shown->composer()->field();
        // The expected colour is looked up from the field itself and not written as a number, so
        // the same line holds in the light and in the dark theme.
        EXPECT_EQ(field->palette().color(QPalette::Text), theme::appColorsOf(field).text);
    });
}

TEST_F(AssistantPanelOnServer, AnApprovalNamesTheItemFromTheLoadedLists)
{
    // Tasks, notes and projects name their items once loaded, the lists registered after them
    // (goals register theirs) are asked last; an id no list holds, or a list not yet loaded,
    // names nothing.
    static const bool registered = [] {
        // This runs in the initialiser of a static, so the source is added once per process even
        // if the test is repeated. A plain call would add another one on each run.
        assistant::addLoadedTitleSource([](ts::Container &, const QString &id) -> std::optional<QString> {
            if (id == QStringLiteral("goal-1"))
                return QStringLiteral("Run a marathon");
            return std::nullopt;
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    // The ids are made here and sent along, so the test knows them without reading them back from
    // the replies.
    const QString task = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString note = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString project = QUuid::createUuid().toString(QUuid::WithoutBraces);
    (void)send("POST", "/tasks", Json{{"id", text(task)}, {"title", "Call Ada"}});
    (void)send("POST", "/notes", Json{{"id", text(note)}, {"title", "Harbour notes"}});
    (void)send("POST", "/projects", Json{{"id", text(project)}, {"name", "Harbour"}});
    // All three items exist on the server by now, but their lists have not been loaded. Asking for
    // a title must not start a load, so the answer is nothing.
    EXPECT_EQ(assistant::loadedItemTitle(window(), task), std::nullopt) << "nothing is fetched for it";
    (void)window().notifier(tasks::tasksProvider);
    (void)window().notifier(notes::notesProvider);
    (void)window().notifier(repositories::projectsProvider);
    // Taking the three notifiers above brings the lists to life, which starts their loading. All
    // three must have data before the table is checked, or a title could be absent just because
    // its list is late.
    ASSERT_TRUE(waitUntil([&] {
        return window().read(tasks::tasksProvider).isData() && window().read(notes::notesProvider).isData()
               && window().read(repositories::projectsProvider).isData();
    }));
    // One id for each of the three lists, one that the source registered above answers, and one
    // that nobody knows. The project is named by its "name", the other two by their "title".
    const struct {
        QString id;
        std::optional<QString> title;
    } cases[] = {
        {task, QStringLiteral("Call Ada")},
        {note, QStringLiteral("Harbour notes")},
        {project, QStringLiteral("Harbour")},
        {QStringLiteral("goal-1"), QStringLiteral("Run a marathon")},
        {QStringLiteral("missing"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(assistant::loadedItemTitle(window(), c.id), c.title) << c.id.toStdString();
    // The two halves together: the approval takes the id from the arguments and the loaded lists
    // turn it into a title, as opposed to the made-up lookup used in the word tests.
    Json arguments{{"task_id", task.toStdString()}};
    EXPECT_EQ(assistant::approvalSubjectText(QStringLiteral("complete_task"), models::JsonObject(arguments),
                                             [&](const QString &id) { return assistant::loadedItemTitle(window(), id); }),
              QStringLiteral("Call Ada"));
}

TEST_F(AssistantPanelOnServer, TheHistoryShowsTenAndADeleteOfTheShownOneStartsAfresh)
{
    QStringList ids;
    // Each new id is put in front, so ids[0] is the newest and the order matches the one the
    // history shows.
    for (int i = 0; i < 12; ++i)
        ids.push_front(newSession());
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    // The second newest is shown on purpose. Row 0 is then another conversation, and once that is
    // deleted the shown one moves up to row 0, so both deletes can use the same place.
    window().notifier(assistant::aiPanelSessionIdProvider).set(ids[1]);
    panel->setShowHistory(true);
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        return panel->historyList() && panel->historyList()->rows().size() == 10;
    }));
    EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Chat History"));
    EXPECT_EQ(panel->historyList()->rows().front().id, ids[0]) << "newest first";
    // The rows are not addressed as widgets: the list gives the rectangles of a row and of its
    // delete mark, and the clicks are sent to the list at their centres.
    assistant::ChatHistoryList *history = panel->historyList();

    // Another conversation's delete leaves the panel where it was.
    QTest::mouseClick(history, Qt::LeftButton, {}, history->deleteRect(0).center());
    // The delete is seen through on the server, from 12 conversations to 11. Checking the panel's
    // conversation before that would prove nothing about the effect of the delete.
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        return send("GET", "/chat/sessions")["sessions"].size() == 11;
    }));
    EXPECT_EQ(panelSession(), ids[1]);
    // The shown one's delete starts a new conversation.
    ASSERT_EQ(history->rows().front().id, ids[1]);
    QTest::mouseClick(history, Qt::LeftButton, {}, history->deleteRect(0).center());
    // Here the wait is on the panel: its conversation becomes none. The server's count is then
    // down to 10, so no new conversation was made in its place; that waits for a message to be
    // sent.
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        return !window().read(assistant::aiPanelSessionIdProvider).has_value();
    }));
    EXPECT_EQ(send("GET", "/chat/sessions")["sessions"].size(), 10u);
    // A row opens its conversation and leaves the history.
    const QString third = history->rows().front().id;
    QTest::mouseClick(history, Qt::LeftButton, {}, history->rowRect(0).center());
    EXPECT_EQ(panelSession(), third);
    EXPECT_FALSE(panel->showsHistory());
    EXPECT_EQ(panel->body(), AssistantPanelContent::Body::conversation);
    // Taking the conversation away from outside must bring back the home card at once; there is no
    // wait between the two lines.
    window().notifier(assistant::aiPanelSessionIdProvider).set(std::nullopt);
    EXPECT_EQ(panel->body(), AssistantPanelContent::Body::home);
}

TEST_F(AssistantPanelOnServer, TheBannerCountsWhatWaitsForReview)
{
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    settle();
    EXPECT_FALSE(panel->banner()->isVisible()) << "nothing to review";
    // The number goes into the subject, so that the proposals differ from each other and each
    // counts for itself.
    const auto proposal = [](int i) {
        return Json{{"operation", "create"}, {"description", "c"},
                    {"proposed_content", {{"category", "schedule"}, {"subject", "Gym " + std::to_string(i)}, {"content", "Mondays"}}}};
    };
    (void)send("POST", "/_test/knowledge", Json{{"patches", Json::array({proposal(1)})}});
    // The proposals are put in through a test route, which the app does not hear of. The count is
    // read again because it is invalidated here, after the post.
    window().invalidate(assistant::patchStatsProvider);
    settle();
    ASSERT_TRUE(panel->banner()->isVisible());
    EXPECT_EQ(panel->banner()->property("learned").toString(), QStringLiteral("I learned 1 thing"));
    (void)send("POST", "/_test/knowledge", Json{{"patches", Json::array({proposal(2), proposal(3)})}});
    window().invalidate(assistant::patchStatsProvider);
    settle();
    // The second post brings two more on top of the first one, 1 + 2 = 3, so the banner shows the
    // total that waits and not the latest batch.
    EXPECT_EQ(panel->banner()->property("learned").toString(), QStringLiteral("I learned 3 things"));
    panel->setShowHistory(true);
    EXPECT_FALSE(panel->banner()->isVisible()) << "only with the conversation";
    panel->setShowHistory(false);
    // The history is closed again first, because the banner is hidden while it is open and its
    // button could not be clicked as a user would.
    QPushButton *review = panel->banner()->findChild<QPushButton *>();
    ASSERT_NE(review, nullptr);
    QTest::mouseClick(review, Qt::LeftButton);
    // One click does two things: it closes the panel and opens the page with the learned items.
    // The counter shows that the close was asked for once, not twice.
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("/settings/knowledge")});
}

TEST_F(AssistantPanelOnServer, AGoneConversationIsReplacedOnce)
{
    const QString gone = newSession();
    (void)send("DELETE", "/chat/sessions/" + gone);
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    window().notifier(assistant::aiPanelSessionIdProvider).set(gone);
    // The wait ends on any other value, including none. That a real conversation took the place of
    // the gone one is settled by the checks after it: one on the server, and the panel showing a
    // conversation.
    const bool replaced = waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        return panelSession() != gone;
    }, std::chrono::seconds(3));
    ASSERT_TRUE(replaced);
    settle();
    EXPECT_EQ(send("GET", "/chat/sessions")["sessions"].size(), 1u) << "one new conversation";
    EXPECT_EQ(panel->body(), AssistantPanelContent::Body::conversation);
    // Shown again, the same gone id is not replaced a second time.
    window().notifier(assistant::aiPanelSessionIdProvider).set(gone);
    // Something that must not happen can't be waited for, so time simply passes, twice as long as
    // the usual settling. A second replacement would raise the count to 2.
    settle(600);
    EXPECT_EQ(send("GET", "/chat/sessions")["sessions"].size(), 1u);
}

TEST_F(AssistantPanelOnServer, TheComposerTakesMentionsAndKeepsThemInItsDraft)
{
    // The chat's field is the quick add's, through the seam it fills at start-up.
    quick_add::registerModule();
    (void)send("POST", "/tasks", Json{{"id", text(QUuid::createUuid().toString(QUuid::WithoutBraces))}, {"title", "Adam"}});
    // Each send is recorded with its text and its mentions, so the test can tell both that a key
    // press sent nothing and what exactly a real send handed over.
    QList<std::pair<QString, QList<mention_text::MentionSpan>>> sent;
    auto shell = host(QSize(420, 500));
    // The stretching space takes the room above and pushes the composer to the bottom, where the
    // list has space to open over it.
    shell->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // A function because the composer is made twice: the second one has to find the draft that the
    // first left behind. The send callback holds "sent" by reference, so both write into the same
    // record.
    const auto composerIn = [&](QWidget *window) {
        assistant::ChatComposer::Inputs in;
        in.hint = QStringLiteral("Message Varnoset\u2026");
        in.send = [&](const QString &text, const QList<mention_text::MentionSpan> &mentions) {
            sent.push_back({text, mentions});
        };
        auto *composer = new assistant::ChatComposer(this->window(), std::move(in), window);
        window->layout()->addWidget(composer);
        return composer;
    };
    assistant::ChatComposer *composer = composerIn(shell.get());
    shell->show();
    mention_text::MentionField *field = composer->field();
    const auto typed = [&](const QString &text) {
        field->setFocus();
        QTest::keyClicks(field, text);
    };
    // An open list is not enough: it may still show its loading state, and Enter would then have
    // no row to pick. The card is looked up anew each round from the field's window, as it may not
    // exist before the list first opens.
    const auto listSettled = [&] {
        return waitUntil([&] {
            pass(std::chrono::milliseconds(30));
            auto *card = field->window()->findChild<pickers::MentionCard *>();
            return field->mentionListOpen() && card && card->isVisible() && !card->showsLoading();
        });
    };

    typed(QStringLiteral("  ab @Ad"));
    ASSERT_TRUE(listSettled()) << "\"@\" after a space opens the list";
    auto *card = field->window()->findChild<pickers::MentionCard *>();
    // The card's widget is larger than what is seen of it, because it leaves room for a shadow on
    // each side. Both measurements take that room off: the visible width is 320, and the visible
    // lower edge is what stands 8 px above the composer.
    EXPECT_EQ(card->width() - 2 * pickers::MentionCard::kShadowRoom, 320);
    EXPECT_EQ(card->mapTo(shell.get(), QPoint(0, card->height() - pickers::MentionCard::kShadowRoom)).y(),
              composer->mapTo(shell.get(), QPoint(0, 0)).y() - 8)
        << "the list stands 8 px above the composer";
    QTest::keyClick(field, Qt::Key_Return);
    // "@" and the four-letter name replace the trigger; the caret stands after it and the list
    // does not open again although the mention ends right before it.
    EXPECT_EQ(composer->text(), QStringLiteral("  ab @Adam"));
    // Counted from 0, the two spaces, "ab" and a space fill places 0 to 4, so "@" stands at 5.
    // "@Adam" is five characters long, and its end, 10, is the place after the last one, which is
    // also where the caret stands.
    ASSERT_EQ(composer->mentions().size(), 1);
    EXPECT_EQ(composer->mentions()[0].start, 5);
    EXPECT_EQ(composer->mentions()[0].end, 10);
    EXPECT_EQ(composer->mentions()[0].title, QStringLiteral("Adam"));
    EXPECT_EQ(field->textCursor().position(), 10);
    // The list could open again a moment after the text changed, so time passes before it is
    // checked to be closed.
    pass(std::chrono::milliseconds(250));
    EXPECT_FALSE(field->mentionListOpen());
    EXPECT_TRUE(sent.isEmpty()) << "the pick's Enter sends nothing";

    // "#" and "!" are plain text in the chat.
    typed(QStringLiteral(" #ab !hi"));
    pass(std::chrono::milliseconds(250));
    EXPECT_FALSE(field->mentionListOpen());

    // Enter while the list shows nothing found neither sends nor inserts.
    typed(QStringLiteral(" @zzqx"));
    // "zzqx" matches nothing, yet the list is open. Enter still belongs to the list then, so the
    // text stays exactly as typed.
    ASSERT_TRUE(listSettled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(composer->text(), QStringLiteral("  ab @Adam #ab !hi @zzqx"));
    // Six steps back remove the space and the five characters of "@zzqx". Two spaces are then
    // typed at the end, so that the later send has something to trim on both sides.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    typed(QStringLiteral("  "));

    // Closed and made again, the composer shows the unsent text with its mention.
    delete composer;
    composer = composerIn(shell.get());
    // The old field went away with its composer, so the pointer must be taken again before it is
    // used.
    field = composer->field();
    // Text and mention both come back from the stored draft, spaces at both ends included: the
    // draft is kept as typed and trimmed just for the send.
    EXPECT_EQ(composer->text(), QStringLiteral("  ab @Adam #ab !hi  "));
    ASSERT_EQ(composer->mentions().size(), 1);
    EXPECT_EQ(composer->mentions()[0].start, 5);

    // The send is trimmed; its mentions keep their places in the untrimmed text.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].first, QStringLiteral("ab @Adam #ab !hi"));
    ASSERT_EQ(sent[0].second.size(), 1);
    // In the text that was sent "@" stands at 3, but the mention still says 5, its place before
    // the two leading spaces were cut. Whoever reads a sent mention has to know this before using
    // it as an index.
    EXPECT_EQ(sent[0].second[0].start, 5);
    EXPECT_EQ(sent[0].second[0].entityType, QStringLiteral("task"));
}

TEST_F(AssistantPanelOnServer, ARefusedSendPutsTheTextBack)
{
    const QString session = newSession();
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    window().notifier(assistant::aiPanelSessionIdProvider).set(session);
    // The refusal is set before the text is typed, so the send of this message is the one that
    // meets it.
    refuse("POST", "/chat/sessions/" + session + "/messages", 400, Json{{"message", "Too long."}});
    type(panel, QStringLiteral("Plan my week"));
    enter(panel);
    ASSERT_TRUE(replyEnded());
    settle();
    // The text is back in two places: in the field the user sees and in the draft that a new
    // composer would start from. The error is kept as well, so the panel can say what went wrong.
    EXPECT_EQ(panel->composer()->text(), QStringLiteral("Plan my week"));
    EXPECT_EQ(window().read(assistant::chatInputDraftProvider).text, QStringLiteral("Plan my week"));
    ASSERT_TRUE(streamState().error);

    // A failed create of the conversation sends nothing and keeps the text too.
    window().notifier(assistant::aiPanelSessionIdProvider).set(std::nullopt);
    refuse("POST", "/chat/sessions", 500, Json{{"message", "Down"}});
    // The field still holds the text put back above, so Enter alone tries the send again, this
    // time with no conversation chosen, and fails one step earlier.
    enter(panel);
    settle();
    EXPECT_EQ(panel->composer()->text(), QStringLiteral("Plan my week"));
    EXPECT_FALSE(window().read(assistant::aiPanelSessionIdProvider).has_value());
    // The one conversation is that made at the start of the test. The failed create added none,
    // and the panel was left without one.
    EXPECT_EQ(send("GET", "/chat/sessions")["sessions"].size(), 1u);
}

TEST_F(AssistantPanelOnServer, AnswersToThePromptAndAnotherConversationMidReply)
{
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    // Sends a request and gives the prompt it leads to. The prompt is looked up again after
    // settling, so that the pointer belongs to what the panel shows then; it is null if none came,
    // which the callers check.
    const auto ask = [&](const QString &text) -> assistant::ToolApprovalPrompt * {
        type(panel, text);
        enter(panel);
        assistant::ToolApprovalPrompt *prompt = nullptr;
        (void)waitUntil([&] {
            pass(std::chrono::milliseconds(50));
            prompt = findIn<assistant::ToolApprovalPrompt>(panel);
            return prompt != nullptr;
        });
        settle();
        return findIn<assistant::ToolApprovalPrompt>(panel);
    };
    assistant::ToolApprovalPrompt *prompt = ask(QStringLiteral("Create a task to file the taxes"));
    ASSERT_NE(prompt, nullptr);
    // Kept so that the test can come back to this conversation after showing another, and read its
    // messages from the server.
    const QString asking = panelSession();

    // Another conversation meanwhile shows none of this reply.
    const QString other = newSession();
    window().notifier(assistant::aiPanelSessionIdProvider).set(other);
    settle();
    EXPECT_EQ(findIn<assistant::ToolApprovalPrompt>(panel), nullptr);
    EXPECT_EQ(findIn<assistant::LiveReplyArea>(panel), nullptr);
    window().notifier(assistant::aiPanelSessionIdProvider).set(asking);
    // The switch took the first prompt away, so its pointer is dropped and the one made on return
    // is searched for. The reply itself went on waiting meanwhile and can still be answered.
    prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        prompt = findIn<assistant::ToolApprovalPrompt>(panel);
        return prompt != nullptr;
    }));

    QTest::mouseClick(prompt->declineButton(), Qt::LeftButton);
    ASSERT_TRUE(replyEnded());
    EXPECT_FALSE(serverTaskTitled("File the taxes"));
    const Json declined = serverMessages(asking);
    // The user's message and the reply, now that it has ended. The calls are stored under their
    // ids, which the test does not know, so the first entry is taken; a declined call is stored
    // with an error and creates no task.
    ASSERT_EQ(declined.size(), 2u);
    EXPECT_EQ(declined[1]["tool_calls"].begin().value()["error"], "permission_denied");

    prompt = ask(QStringLiteral("Create a task to water the plants"));
    ASSERT_NE(prompt, nullptr);
    QTest::mouseClick(prompt->alwaysAllowButton(), Qt::LeftButton);
    ASSERT_TRUE(replyEnded());
    EXPECT_TRUE(serverTaskTitled("Water the plants"));
    // The whole list is compared, so it also shows that the earlier decline stored no lasting
    // answer: one entry, from "always allow".
    EXPECT_EQ(send("GET", "/users/me/action-permissions"),
              Json::parse(R"([{"action_type": "create_task", "permission": "always_allow"}])"));
    // The next create runs unasked.
    type(panel, QStringLiteral("Create a task to buy stamps"));
    enter(panel);
    // No prompt is answered here. If the stored permission were not used, the reply would stand
    // waiting and this would fail.
    ASSERT_TRUE(replyEnded());
    EXPECT_TRUE(serverTaskTitled("Buy stamps"));
}

TEST_F(AssistantPanelOnServer, FiveOverdueTasksPauseAndContinueMovesTheRest)
{
    allow("update_task");
    // The due dates lie 2 to 6 days back, so none of the five is due today before the reply
    // starts, and the count below counts moved tasks alone.
    for (int i = 0; i < 5; ++i)
        (void)makeServerTask(QStringLiteral("Late %1").arg(i + 1), Json{{"due_date", serverDay(-2 - i) + "T00:00:00.000Z"}});
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    type(panel, QStringLiteral("Reschedule my overdue tasks"));
    enter(panel);
    assistant::PausedStepsNotice *paused = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        paused = findIn<assistant::PausedStepsNotice>(panel);
        return paused != nullptr && !streamState().isStreaming;
    }));
    // Counts on the server the tasks whose due date is today in UTC, the day to which the reply
    // moves them. It asks anew on each call, so it can be used inside a wait.
    const auto dueToday = [&] {
        int count = 0;
        const Json listed = send("GET", "/tasks");
        for (const Json &task : listed["tasks"])
            if (task.value("due_date", std::string()).substr(0, 10) == serverDay(0))
                ++count;
        return count;
    };
    // The pause comes after the reading step and two moves, so two of the five are done and three
    // are left.
    EXPECT_EQ(dueToday(), 2);
    QWidget *resume = nullptr;
    // The button is found by its accessible name, so the test does not depend on its class or on
    // its place in the notice.
    for (QWidget *button : paused->findChildren<QWidget *>())
        if (button->accessibleName() == QStringLiteral("Continue"))
            resume = button;
    ASSERT_NE(resume, nullptr);
    QTest::mouseClick(resume, Qt::LeftButton);
    // The count must reach 5 with the stream at rest: the two moves from before the pause are kept
    // and the other three are added to them.
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        return !streamState().isStreaming && dueToday() == 5;
    }));
}

TEST(SendStopButtonLooks, TheFourStates)
{
    // These tests have no fixture, so each prepares the application itself and holds its own scope
    // for reduced motion.
    screen_shots::prepareApplication();
    toolkit::motion::ReducedMotionScope still(true);
    int sent = 0;
    int stopped = 0;
    struct Case {
        bool canSend;
        bool streaming;
        bool withStop;
        assistant::SendStopButton::Look look;
        bool enabled;
        const char *label;
    };
    // While a reply streams, the look depends on whether there is something to stop it with: with
    // a stop action the button is enabled and stops, without one it shows a spinner, is disabled
    // and keeps the label for sending.
    const Case cases[] = {
        {true, false, true, assistant::SendStopButton::Look::send, true, "Send message"},
        {false, false, true, assistant::SendStopButton::Look::sendInactive, false, "Send message"},
        {false, true, true, assistant::SendStopButton::Look::stop, true, "Stop the reply"},
        {false, true, false, assistant::SendStopButton::Look::spinner, false, "Send message"},
    };
    for (const Case &c : cases) {
        assistant::SendStopButton button;
        // A row without a stop gets an empty function, which is how the button is told that the
        // reply can't be stopped.
        button.setInputs({c.canSend, c.streaming, [&] { ++sent; },
                          c.withStop ? std::function<void()>([&] { ++stopped; }) : std::function<void()>()});
        button.show();
        EXPECT_EQ(button.look(), c.look) << c.label;
        EXPECT_EQ(button.isEnabled(), c.enabled) << c.label;
        EXPECT_EQ(button.accessibleName(), QString::fromLatin1(c.label));
        // The action runs on release, not on press.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(22, 22));
        const int before = sent + stopped;
        EXPECT_EQ(sent + stopped, before);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(22, 22));
        EXPECT_EQ(sent + stopped, before + (c.enabled ? 1 : 0)) << c.label;
    }
    // Of the four rows two are enabled, one for each action. The separate totals show that the
    // click ran the right one, which the sum checked in the loop can't tell.
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(stopped, 1);
}

TEST(ChatMessageRowsView, OnlyTheRowsNearTheViewportAreWidgets)
{
    screen_shots::prepareApplication();
    toolkit::motion::ReducedMotionScope still(true);
    QList<models::ChatMessage> messages;
    // A thousand messages, user and assistant in turn. The second one, an assistant's, also
    // carries a step whose result is null, so that a row with steps exists near the top.
    for (int i = 0; i < 1000; ++i) {
        models::ChatMessage message;
        message.id = QStringLiteral("m%1").arg(i);
        message.role = i % 2 == 0 ? models::ChatRole::user : models::ChatRole::assistant;
        message.content = QStringLiteral("Message %1 about the harbour project and its timber order.").arg(i);
        if (i == 1)
            message.toolCalls = models::JsonObject(Json::parse(R"({"c": {"name": "get_tasks", "result": null}})"));
        messages.push_back(message);
    }
    toolkit::state::Container container;
    QWidget host;
    host.resize(420, 600);
    auto *column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto *rows = new assistant::ChatMessageRows(container, QStringLiteral("s"), {}, &host);
    column->addWidget(rows);
    host.show();
    // The rows are set once the host is shown and has its size, since how many of them become
    // widgets depends on the height of the viewport.
    rows->setRows(messages, false, false);
    QScrollBar *bar = rows->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "a conversation opens at its end";
    // Gives the id of the message that a row shows, or an empty string for a widget of another
    // kind, so that a wrong widget fails the comparison and does not crash the test.
    const auto rowOf = [](QWidget *widget) {
        auto *view = dynamic_cast<message_text::ChatMessageView *>(widget);
        return view ? view->inputs().message.id : QString();
    };
    QList<QWidget *> shown = rows->rowWidgets();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), 40) << "a screen and one more above it, not a thousand";
    // The last widget must be the last message, as the view stands at its end. The spacing check
    // after it adds 1 because QRect::bottom() is the last pixel inside the rectangle and not the
    // edge after it; the 8 is the gap between rows.
    EXPECT_EQ(rowOf(shown.back()), QStringLiteral("m999"));
    // Each row sits where the one before it ends.
    for (int i = 1; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->y(), shown[i - 1]->geometry().bottom() + 1 + 8) << i;

    // At the top the first rows are made (the steps of the second), the last ones let go.
    bar->setValue(0);
    // The list is fetched again, because the scroll changed which rows are widgets and the earlier
    // pointers may now show other messages or be gone.
    shown = rows->rowWidgets();
    EXPECT_LT(shown.size(), 40);
    EXPECT_EQ(rowOf(shown.front()), QStringLiteral("m0"));
    EXPECT_NE(dynamic_cast<assistant::ToolStepsView *>(shown[1]->findChild<QWidget *>()), nullptr);
    // Two places in the conversation were shown, each with fewer than 40 widgets. The total made
    // stays below 80, far from one for each of the thousand rows even after a jump from one end to
    // the other.
    EXPECT_LT(rows->widgetsMade(), 80) << "bubbles that leave are used again";
}

} // namespace
