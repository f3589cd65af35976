// The assistant panel: its words (the greeting, the suggestions, the banner, the dots, the steps
// read back from a stored message, the subject of an approval), and the panel against a real
// server and its responder: the home card, the history, sending with a new conversation, the
// approval prompt, stop and the paused steps, the send button's looks, and the renders.
#include "app/components/message_text/ui/chat_message_view.h"
#include "app/features/assistant/state/panel_words.h"
#include "app/features/assistant/ui/assistant_home_card.h"
#include "app/features/assistant/ui/assistant_panel_content.h"
#include "app/features/assistant/ui/chat_message_list.h"
#include "app/features/assistant/ui/chat_panel_pieces.h"
#include "app/features/assistant/ui/tool_approval_prompt.h"
#include "app/features/assistant/ui/prompt_button.h"
#include "app/features/assistant/ui/tool_views.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/tasks/state/task_list_units.h"
#include "tests/app/features/assistant/chat_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QDateTime>
#include <QLayout>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

using namespace chat_test;
using assistant::AssistantPanelContent;

// ---- words ---------------------------------------------------------------------------------

TEST(AssistantPanelWords, GreetingByTheHourAndTheFirstName)
{
    struct Case {
        QTime at;
        std::optional<QString> name;
        const char *line;
    };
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
    const Case cases[] = {
        {"/calendar", 1, {"Reschedule the task I missed", "Find a free slot tomorrow", "Block two hours for deep work"}},
        {"/tasks/today", 0, {"What should I do first today?", "Plan the rest of my week"}},
        {"/tasks/today", 2, {"Reschedule my 2 overdue tasks", "What should I do first today?", "Plan the rest of my week"}},
        {"/notes/calendar", 0, {"Summarise my recent notes", "What did I write about last week?"}},
        {"/people/1", 0, {"Who should I follow up with?", "Show tasks linked to a person"}},
    };
    for (const Case &c : cases) {
        QStringList texts;
        for (const assistant::Suggestion &s : assistant::homeSuggestions(QString::fromUtf8(c.location), c.overdue))
            texts.push_back(s.text);
        EXPECT_EQ(texts, c.texts) << c.location << " " << c.overdue;
    }
}

TEST(AssistantPanelWords, BannerDotsAndStoredSteps)
{
    EXPECT_EQ(assistant::learnedBannerText(0), std::nullopt);
    EXPECT_EQ(assistant::learnedBannerText(1), QStringLiteral("I learned 1 thing"));
    EXPECT_EQ(assistant::learnedBannerText(3), QStringLiteral("I learned 3 things"));

    EXPECT_DOUBLE_EQ(assistant::typingDotRise(std::nullopt, 1), 0);
    EXPECT_NEAR(assistant::typingDotRise(0.0, 0), 0, 1e-9);
    EXPECT_NEAR(assistant::typingDotRise(0.5, 0), 1, 1e-9);
    EXPECT_NEAR(assistant::typingDotRise(0.5, 1), std::sin(0.65 * std::numbers::pi), 1e-9);
    EXPECT_NEAR(assistant::typingDotRise(0.9, 1), std::sin(0.05 * std::numbers::pi), 1e-9) << "wraps at 1";

    models::ChatMessage message;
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
    EXPECT_TRUE(assistant::storedToolCalls(models::ChatMessage{}).isEmpty());
}

TEST(AssistantPanelWords, ApprovalSubjects)
{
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
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        ChatOnServer::SetUpTestSuite();
    }
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = ChatOnServer::serverOptions();
        options.environment.insert("VARNOSET_SERVER_CHAT_TOKEN_MS", "0");
        return options;
    }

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
    std::unique_ptr<QWidget> host(QSize size = QSize(420, 760))
    {
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        return window;
    }
    AssistantPanelContent *panelIn(QWidget *window, bool docked = true)
    {
        auto *panel = new AssistantPanelContent(this->window(), inputs(docked), window);
        window->layout()->addWidget(panel);
        window->show();
        return panel;
    }
    void settle(int ms = 300) { pass(std::chrono::milliseconds(ms)); }

    void SetUp() override
    {
        ChatOnServer::SetUp();
        if (HasFatalFailure())
            return;
        // The lists a result names refresh through the sync service, which runs while signed in.
        m_sync = window().read(core::sync::syncServiceProvider);
        m_sync->start(nullptr, &window());
    }
    void TearDown() override
    {
        if (m_sync)
            m_sync->halt();
        ChatOnServer::TearDown();
    }

    template<typename T>
    static T *findIn(QWidget *within)
    {
        // Not every view has its own meta-object: look at each widget's type.
        for (QWidget *widget : within->findChildren<QWidget *>())
            if (auto *found = dynamic_cast<T *>(widget); found && found->isVisibleTo(within))
                return found;
        return nullptr;
    }
    void type(AssistantPanelContent *panel, const QString &text)
    {
        panel->composer()->field()->setFocus();
        QTest::keyClicks(panel->composer()->field(), text);
    }
    void enter(AssistantPanelContent *panel) { QTest::keyClick(panel->composer()->field(), Qt::Key_Return); }
    bool replyEnded()
    {
        return waitUntil([&] {
            pass(std::chrono::milliseconds(50));
            return !streamState().isStreaming;
        });
    }
    std::optional<Json> serverTaskTitled(const std::string &title)
    {
        const Json listed = send("GET", "/tasks");
        for (const Json &task : listed["tasks"])
            if (task.value("title", std::string()) == title)
                return task;
        return std::nullopt;
    }
    QString panelSession() { return window().read(assistant::aiPanelSessionIdProvider).value_or(QString()); }
    void allow(const char *tool)
    {
        (void)send("PUT", QStringLiteral("/users/me/action-permissions/") + QLatin1String(tool),
                   Json{{"permission", "always_allow"}});
    }
    std::string serverDay(int offset)
    {
        return QDateTime::currentDateTimeUtc().date().addDays(offset).toString(Qt::ISODate).toStdString();
    }

    toolkit::motion::ReducedMotionScope m_noMotion{true};
    std::shared_ptr<core::sync::SyncService> m_sync;
    QString m_location = QStringLiteral("/tasks/today");
    int m_closed = 0;
    QStringList m_opened;
};

TEST_F(AssistantPanelOnServer, AskingForATaskMakesOneConversationAndAsksBeforeItWrites)
{
    auto shell = host();
    AssistantPanelContent *panel = panelIn(shell.get());
    EXPECT_EQ(panel->body(), AssistantPanelContent::Body::home);
    type(panel, QStringLiteral("Create a task to call Ada tomorrow"));
    // Two quick Enters: one conversation, one message.
    enter(panel);
    enter(panel);
    EXPECT_TRUE(panel->composer()->text().isEmpty());
    assistant::ToolApprovalPrompt *prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pass(std::chrono::milliseconds(50));
        prompt = findIn<assistant::ToolApprovalPrompt>(panel);
        return prompt != nullptr;
    }));
    EXPECT_EQ(prompt->question(), QStringLiteral("Create \"Call Ada\"?"))
        << prompt->approval().toolName.toStdString() << " "
        << (prompt->approval().arguments ? prompt->approval().arguments->json().dump() : std::string("none"));
    EXPECT_EQ(panel->body(), AssistantPanelContent::Body::conversation);
    const Json sessions = send("GET", "/chat/sessions")["sessions"];
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(panelSession(), QString::fromStdString(sessions[0]["id"].get<std::string>()));
    EXPECT_EQ(serverMessages(panelSession()).size(), 1u);

    QPointer<assistant::ToolApprovalPrompt> held = prompt;
    pass(std::chrono::milliseconds(100));
    ASSERT_TRUE(held) << "the prompt stays while it waits";
    QTest::mouseClick(prompt->allowButton(), Qt::LeftButton);
    ASSERT_TRUE(replyEnded());
    const std::optional<Json> task = serverTaskTitled("Call Ada");
    ASSERT_TRUE(task);
    EXPECT_EQ(task->value("due_date", std::string()).substr(0, 10), serverDay(1));
    EXPECT_TRUE(window().read(assistant::chatInputDraftProvider).isEmpty());
}

} // namespace
