// The assistant's planner as a table: each message over one set of items gives its tool calls
// with their arguments; the way an item is found (a mention, the exact title, the only title
// holding the words, none, several), how a new title is cleaned, and that a plan survives its
// JSON for "/continue".
#include "server/chat/chat_planner.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace server_tests::chat_planner {
namespace {

using server::ChatMention;
using server::PlannerInput;
using server::PlannerItem;
using server::ReplyPlan;
using toolkit::json::Json;

// Wednesday.
const QDate kToday(2025, 1, 15);

// Builds a task whose two due fields agree: dueDay holds the date and dueMs the same day's
// midnight in UTC. Without a due date dueDay stays empty and dueMs is 0, so the empty dueDay is
// what tells "no date" apart from a real one.
PlannerItem task(const char *id, const char *title, std::optional<QDate> due = std::nullopt,
                 const char *priority = "none", bool completed = false)
{
    PlannerItem item;
    item.kind = "task";
    item.id = id;
    item.title = title;
    item.dueDay = due;
    // UTC is named explicitly so that the milliseconds don't depend on the time zone of the
    // machine running the tests.
    item.dueMs = due ? QDateTime(*due, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() : 0;
    item.priority = priority;
    item.completed = completed;
    return item;
}

PlannerItem note(const char *id, const char *title)
{
    PlannerItem item;
    item.kind = "note";
    item.id = id;
    item.title = title;
    return item;
}

// Puts a message into the one setting every test shares. The day is fixed, not read from the
// clock, so that "tomorrow" or "friday" in a message gives the same date on every run.
PlannerInput inputFor(const std::string &message, std::vector<ChatMention> mentions = {})
{
    PlannerInput input;
    input.message = message;
    input.mentions = std::move(mentions);
    input.today = kToday;
    // The expected plans lean on these exact titles and dates. "milk" and "buy" each occur in two
    // titles, "oat" in one. Overdue on 2025-01-15 are t-report (01-12) and t-tax (01-05), listed
    // here in the opposite order to their due days; t-old is older still but completed. A new item
    // that shares a word with a title here can turn a single match into an ambiguous one.
    input.items = {
        task("t-milk", "Buy milk"),
        task("t-oat", "Buy oat milk"),
        task("t-ada", "Call Ada", kToday),
        task("t-report", "Write the quarterly report", kToday.addDays(-3), "high"),
        task("t-tax", "File taxes", kToday.addDays(-10)),
        task("t-old", "Renew passport", kToday.addDays(-20), "none", true),
        note("n-trip", "Trip to Lisbon"),
        note("n-budget", "Budget 2025"),
    };
    return input;
}

// Flattens the planned calls into one line so that a row can compare them as text: tool name, then
// its arguments as JSON, with a space between calls. The order of the calls and of the keys inside
// the arguments therefore counts too. A plan without calls gives an empty string.
std::string callsOf(const ReplyPlan &plan)
{
    std::string out;
    for (const server::ToolStep &step : plan.calls)
        out += (out.empty() ? "" : " ") + step.tool + step.arguments.dump();
    return out;
}

TEST(ChatPlanner, EachRowOfTheTable)
{
    struct Row {
        const char *message;
        const char *kind;
        const char *calls;
    };
    // Dates count from Wednesday 2025-01-15: "on friday" is the 17th and "next monday" the 20th,
    // while "wednesday" means the 22nd, a week ahead and not today. Overdue tasks move to today,
    // the longest overdue first and the completed one left out. Rows with empty calls run no tool,
    // so the kind alone carries the result.
    const Row rows[] = {
        {"Create a task to call Ada tomorrow", "task_created",
         R"(create_task{"title":"Call Ada","due_date":"2025-01-16"})"},
        {"add task pay rent on friday urgent!", "task_created",
         R"(create_task{"title":"Pay rent","due_date":"2025-01-17","priority":"high"})"},
        {"new task called Order cake 2025-02-01", "task_created",
         R"(create_task{"title":"Order cake","due_date":"2025-02-01"})"},
        {"Remind me to stretch", "task_created", R"(create_task{"title":"Stretch"})"},
        {"remind me wednesday to water the plants", "task_created",
         R"(create_task{"title":"Water the plants","due_date":"2025-01-22"})"},
        {"create a task", "task_title_missing", ""},
        {"Create a note Groceries: milk, eggs", "note_created",
         R"(create_note{"title":"Groceries","content":"milk, eggs"})"},
        {"write a note about the launch plan", "note_created",
         R"(create_note{"title":"The launch plan","content":""})"},
        {"Note: ask Ada about the budget before Friday.", "note_created",
         R"(create_note{"title":"Ask Ada about the budget before","content":"ask Ada about the budget before Friday."})"},
        {"complete call ada", "task_completed", R"(complete_task{"task_id":"t-ada"})"},
        {"Mark the quarterly report as done", "task_completed", R"(complete_task{"task_id":"t-report"})"},
        {"delete task file taxes", "task_deleted", R"(delete_task{"task_id":"t-tax"})"},
        {"move Call Ada to next monday", "task_moved",
         R"(update_task{"task_id":"t-ada","due_date":"2025-01-20"})"},
        {"Reschedule my overdue tasks", "overdue_moved",
         R"(get_tasks{"filter":"overdue"} update_task{"task_id":"t-tax","due_date":"2025-01-15"} )"
         R"(update_task{"task_id":"t-report","due_date":"2025-01-15"})"},
        {"reschedule the task I missed", "overdue_moved",
         R"(get_tasks{"filter":"overdue"} update_task{"task_id":"t-tax","due_date":"2025-01-15"} )"
         R"(update_task{"task_id":"t-report","due_date":"2025-01-15"})"},
        {"What's my schedule today?", "day_plan", R"(get_tasks{"filter":"today"})"},
        {"what should I focus on today", "focus_today", R"(get_tasks{"filter":"today"})"},
        {"Plan my week", "week_plan", R"(get_tasks{"filter":"next_7_days"})"},
        {"Summarise my recent notes", "notes_summary", R"(get_notes{"limit":5})"},
        {"summarize last week's notes", "notes_summary", R"(get_notes{"since":"2025-01-08"})"},
        {"summarise the note trip to lisbon", "note_summary", R"(get_note_detail{"note_id":"n-trip"})"},
        {"search for lisbon", "search", R"(search_entities{"query":"lisbon"})"},
        {"look for \"Ada\"", "search", R"(search_entities{"query":"Ada"})"},
        {"what is related to Budget 2025", "related",
         R"(find_related_entities{"entity_type":"note","entity_id":"n-budget"})"},
        {"How is call ada connected?", "connections",
         R"(explore_connections{"entity_type":"task","entity_id":"t-ada"})"},
        {"show my stats for this month", "stats", R"(get_productivity_stats{"range":"month"})"},
        {"my productivity", "stats", R"(get_productivity_stats{"range":"week"})"},
        {"list projects", "list", R"(get_projects{})"},
        {"show me my areas", "list", R"(get_areas{})"},
        {"what are my tags", "list", R"(get_tags{})"},
        {"list my tasks", "list", R"(get_tasks{"filter":"all"})"},
        {"show my notes", "list", R"(get_notes{"limit":20})"},
        {"history of write the quarterly report", "task_versions", R"(get_task_versions{"task_id":"t-report"})"},
        {"What's the weather in Lisbon?", "weather", R"(get_weather{"location":"Lisbon"})"},
        {"hello", "help", ""},
        {"Please help", "help", ""},
        {"what can you do", "help", ""},
    };
    for (const Row &row : rows) {
        // Each row gets a freshly built input, so no row can affect the next.
        const ReplyPlan plan = server::planReply(inputFor(row.message));
        // The message is printed on failure because all rows fail at the same source line, and
        // EXPECT lets the remaining rows still run.
        EXPECT_EQ(plan.kind, row.kind) << row.message;
        EXPECT_EQ(callsOf(plan), row.calls) << row.message;
    }
}

TEST(ChatPlanner, AnItemIsAMentionThenTheExactTitleThenTheOnlyTitleWithTheWords)
{
    struct Row {
        const char *message;
        std::vector<ChatMention> mentions;
        const char *kind;
        const char *calls;
        // The words the planner reports having looked for; an empty string means the row doesn't
        // check them.
        const char *query;
    };
    // "complete this" skips the mentioned note, since only a task can be completed, and takes
    // t-gone although no such item is in the list: a mention's id is used as given. "complete buy
    // milk" is settled by the exact title, while "complete milk" fits two tasks and becomes a
    // question with a lookup. "related to buy" isn't limited to tasks, so its lookup is
    // search_entities and not get_tasks.
    const Row rows[] = {
        {"complete @Buy oat milk", {{"task", "t-oat", "Buy oat milk"}}, "task_completed",
         R"(complete_task{"task_id":"t-oat"})", ""},
        {"complete this", {{"note", "n-trip", "Trip to Lisbon"}, {"task", "t-gone", "Gone"}}, "task_completed",
         R"(complete_task{"task_id":"t-gone"})", ""},
        {"complete buy milk", {}, "task_completed", R"(complete_task{"task_id":"t-milk"})", ""},
        {"complete oat", {}, "task_completed", R"(complete_task{"task_id":"t-oat"})", ""},
        {"complete milk", {}, "which_one", R"(get_tasks{"query":"milk"})", "milk"},
        {"complete bread", {}, "not_found", "", "bread"},
        // A done task is no longer one to complete; it can still be deleted.
        {"complete renew passport", {}, "not_found", "", "renew passport"},
        {"delete task renew passport", {}, "task_deleted", R"(delete_task{"task_id":"t-old"})", ""},
        {"summarise the note budget", {}, "note_summary", R"(get_note_detail{"note_id":"n-budget"})", ""},
        {"summarise the note paris", {}, "not_found", "", "paris"},
        {"related to buy", {}, "which_one", R"(search_entities{"query":"buy"})", "buy"},
    };
    for (const Row &row : rows) {
        const ReplyPlan plan = server::planReply(inputFor(row.message, row.mentions));
        EXPECT_EQ(plan.kind, row.kind) << row.message;
        EXPECT_EQ(callsOf(plan), row.calls) << row.message;
        // The empty default makes a plan without a "query" fact fail the comparison.
        if (*row.query)
            EXPECT_EQ(plan.facts.value("query", std::string()), row.query) << row.message;
    }
}

TEST(ChatPlanner, TheSameMessageOverTheSameItemsGivesTheSamePlan)
{
    // The three messages cover a plan with several calls, with one call and with none.
    for (const char *message : {"Reschedule my overdue tasks", "Create a task to call Ada tomorrow", "hello"}) {
        const ReplyPlan first = server::planReply(inputFor(message));
        const ReplyPlan second = server::planReply(inputFor(message));
        EXPECT_EQ(server::planJson(first), server::planJson(second)) << message;
        const std::optional<ReplyPlan> read = server::planFromJson(server::planJson(first));
        // ASSERT ends the test here, because the next line dereferences the optional.
        ASSERT_TRUE(read) << message;
        EXPECT_EQ(server::planJson(*read), server::planJson(first)) << message;
    }
    // JSON of the wrong shape must give no plan at all: first a kind that is a number, then a call
    // that lacks its tool name.
    EXPECT_FALSE(server::planFromJson(Json::parse(R"({"kind": 3, "calls": []})")));
    EXPECT_FALSE(server::planFromJson(Json::parse(R"({"kind": "x", "calls": [{"arguments": {}}]})")));
}

TEST(ChatPlanner, TheRetryMessageRunsTheFailedCallAgainWhateverWordsItQuotes)
{
    // The quoted error contains "schedule the task", close to the wording that moves overdue tasks
    // in the table above, so the retry has to be recognised before those words are acted on.
    PlannerInput input = inputFor(
        "The \"update_task\" tool call just failed with: \"could not schedule the task\". Please analyze what went "
        "wrong and try again with corrected arguments.");
    // Only the second entry fits both conditions, the tool named in the message and a recorded
    // error. The first is the same tool without an error, and the third failed more recently but
    // is another tool. Going by the tool alone or by the latest failure alone could pick the wrong
    // one.
    input.pastCalls = {{"update_task", Json{{"task_id", "t-ada"}, {"due_date", "2025-01-20"}}, std::nullopt},
                       {"update_task", Json{{"task_id", "t-tax"}, {"due_date", "2025-01-15"}}, "Not found"},
                       {"create_task", Json{{"title", "X"}}, "No"}};
    const ReplyPlan plan = server::planReply(input);
    EXPECT_EQ(plan.kind, "retry");
    // The arguments come back exactly as they were in the failed call.
    EXPECT_EQ(callsOf(plan), R"(update_task{"task_id":"t-tax","due_date":"2025-01-15"})") << "the one that failed";
    // With no history there is nothing to repeat, and the plan says so with its own kind. This
    // reuses the input above, so it has to come last.
    input.pastCalls.clear();
    EXPECT_EQ(server::planReply(input).kind, "retry_unknown");
}

TEST(ChatPlanner, MessagesAreReadLowerCasedWithoutSpacesOrEndPunctuation)
{
    // Covers outer spaces, runs of spaces inside, capitals, and end punctuation that is itself
    // followed by a space.
    EXPECT_EQ(server::normalizedMessage(QStringLiteral("  Plan   MY week?!.. ")), QStringLiteral("plan my week"));
    // The same cleaning seen through planReply: capitals, extra spaces and "!!" still lead to the
    // plan that "Plan my week" gets.
    EXPECT_EQ(server::planReply(inputFor("PLAN   my WEEK!!")).kind, "week_plan");
    // One tool that changes data and one that only reads it.
    EXPECT_TRUE(server::isWriteTool("create_task"));
    EXPECT_FALSE(server::isWriteTool("get_tasks"));
}

} // namespace
} // namespace server_tests::chat_planner
