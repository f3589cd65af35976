// The assistant's pieces until its panel shows them: the result of every result type as its
// cards, the tool cards and steps of a reply in each status, collapsed and open, the approval
// prompt idle and busy, and the notice of a paused reply. Answers and taps go to the log.

#include "tools/gallery/pages/pages.h"

#include "app/features/assistant/ui/result_views.h"
#include "app/features/assistant/ui/tool_approval_prompt.h"
#include "app/features/assistant/ui/tool_views.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace gallery {
namespace {

using toolkit::json::Json;
using models::ToolCallState;

// Meant for the literals in this file: the parse result is dereferenced without a check, so an
// edited sample must remain valid JSON.
Json parsed(const char *text)
{
    return *toolkit::json::tryParse(std::string_view(text));
}

// Makes a task whose id ends in the given number. Keep i between 0 and 9: the last group of the id
// has eleven characters here and one digit completes its twelve, so 3 gives an id ending in 5b63.
// The two timestamps are fixed, so the samples are the same on each run.
Json task(int i, const char *title, const char *priority = "none")
{
    return Json{{"id", "6f1c2a9e-4b7d-4e21-9c3a-1d2e3f4a5b6" + std::to_string(i)},
                {"title", title},
                {"priority", priority},
                {"created_at", "2026-01-10T09:00:00Z"},
                {"updated_at", "2026-01-10T09:00:00Z"}};
}

// A list result with seven tasks, two more than the five cards its title in sampleResults() speaks
// of, so that there is something left for the "more" line. Shortening it to five or fewer would
// lose that case. It also serves as the result of the get_tasks calls further down.
Json taskList()
{
    Json tasks = Json::array();
    const char *titles[] = {"Send the quarterly report", "Book the venue", "Call Ada about the contract",
                            "Renew the domain", "Draft the newsletter", "Water the plants", "Back up the laptop"};
    // The first task gets high priority, the third medium and the other five none, so marked and
    // unmarked cards appear together. The loop bound, the titles and the count below must change
    // together.
    for (int i = 0; i < 7; ++i)
        tasks.push_back(task(i, titles[i], i == 0 ? "high" : i == 2 ? "medium" : "none"));
    return Json{{"success", true}, {"result_type", "task_list"}, {"tasks", tasks}, {"count", 7}};
}

// Returns a handler that logs the kind and id of what was tapped, in the form "open <kind> <id>".
// It holds a copy of the log function because taps come after the build function has returned and
// its context is gone.
cards::CardOpenHandler logOpen(PageContext &context)
{
    return [log = context.log](const cards::CardOpen &open) { log(QStringLiteral("open ") + open.kind + QLatin1Char(' ') + open.id); };
}

// Wraps one result view in a titled section. The stretch under the view takes any spare height, so
// the view is not pulled taller than it needs.
QWidget *resultBox(const QString &title, const Json &result, PageContext &context)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new assistant::ChatResultView(&result, logOpen(context));
    view->setMinimumWidth(340);
    column->addWidget(view);
    column->addStretch(1);
    return section(title, box);
}

// Pairs of a section title and the result shown under it. Several samples carry awkward values on
// purpose to be kept when editing: a version with an empty title and others numbered zero and
// below, a tag with no uses that is archived, a figure with a long text, and weather days with an
// unreadable date or no max_temp.
QList<std::pair<QString, Json>> sampleResults()
{
    // Raw strings let the JSON keep its quotes unescaped, but a closing parenthesis directly
    // followed by a quote inside a sample would end the literal early.
    return {
        {QStringLiteral("Tasks: five cards and the more line"), taskList()},
        {QStringLiteral("Notes"), parsed(R"({"success":true,"result_type":"note_list","notes":[
            {"id":"8b3c4d5e-6f7a-4b2c-9d0e-1f2a3b4c5d6e","title":"Interview notes","content":"Strong on systems design.",
             "is_pinned":true,"created_at":"2026-01-10T09:00:00Z","updated_at":"2026-01-10T09:00:00Z"}]})")},
        {QStringLiteral("Contacts"), parsed(R"({"success":true,"result_type":"person_list","people":[
            {"id":"9c4d5e6f-7a8b-4c3d-8e1f-2a3b4c5d6e7f","name":"Ada Lovelace","role":"Analyst","organization_name":"Babbage & Co",
             "email":"ada@example.com"}]})")},
        {QStringLiteral("Project and area"), parsed(R"({"success":true,"result_type":"project_created","message":"Created it",
            "project":{"id":"ad5e6f7a-8b9c-4d4e-9f2a-3b4c5d6e7f8a","name":"Website refresh","color":"#8B5FAC"}})")},
        {QStringLiteral("Areas"), parsed(R"({"success":true,"result_type":"area_list","areas":[
            {"id":"be6f7a8b-9c0d-4e5f-8a3b-4c5d6e7f8a9b","name":"Health","color":"#5B8C5A"}]})")},
        {QStringLiteral("Event"), parsed(R"({"success":true,"result_type":"calendar_event_created","event":{
            "title":"Design review","start":"2026-01-16T14:00:00Z","end":"2026-01-16T15:00:00Z","location":"Room 4",
            "attendees":[{"name":"Ada","status":"accepted"},{"name":"Grace","status":"needsAction"}]}})")},
        {QStringLiteral("Goal"), parsed(R"({"success":true,"result_type":"goal_updated","goal":{
            "id":"cf7a8b9c-0d1e-4f6a-9b4c-5d6e7f8a9b0c","title":"Read 24 books","goal_type":"numeric","current_value":9,
            "target_value":24,"unit":"books"}})")},
        {QStringLiteral("Memory, with what it used to say"), parsed(R"({"success":true,"result_type":"memory_updated","memory":{
            "subject":"Morning meetings","content":"Prefers meetings before eleven.","category":"work_preferences",
            "previous_content":"Prefers meetings after lunch."}})")},
        {QStringLiteral("Tags (reference rows)"), parsed(R"({"success":true,"result_type":"tag_list","tags":[
            {"name":"errands","usage_count":1},{"name":"someday","usage_count":0,"archived":true}]})")},
        {QStringLiteral("Connections"), parsed(R"({"success":true,"result_type":"connections","connections":[
            {"title":"Babbage & Co","entity_type":"organization","entity_id":"d08b9c0d-1e2f-4a7b-8c5d-6e7f8a9b0c1d",
             "link_type":"works_at","connection_count":1234}]})")},
        {QStringLiteral("Figures"), parsed(R"({"success":true,"result_type":"productivity_stats","stats":{
            "title":"This week","tasks_completed":1234567,"completion_percent":85.5,"is_on_track":true,"year":2025,
            "best_day":"Tuesday, with more tasks done than on any other day","user_id":"x"}})")},
        {QStringLiteral("Versions"), parsed(R"({"success":true,"result_type":"task_versions","versions":[
            {"id":"v3","version":3,"title":"Send the quarterly report","change_source":"ai","created_at":"2026-01-15T11:40:00Z"},
            {"id":"v2","version":2,"title":"","change_source":"user","created_at":"2026-01-14T09:00:00Z"},
            {"id":"v1","version":1,"title":"Report","change_source":"system","created_at":"2026-01-10T09:00:00Z"},
            {"id":"v0","version":0,"title":"Draft","change_source":"user","created_at":"2026-01-09T09:00:00Z"},
            {"id":"vb","version":-1,"title":"Older","change_source":"user","created_at":"2026-01-08T09:00:00Z"},
            {"id":"vc","version":-2,"title":"Oldest","change_source":"user","created_at":"2026-01-07T09:00:00Z"}]})")},
        {QStringLiteral("Weather"), parsed(R"({"success":true,"result_type":"weather","location":"Lisbon","unit":"celsius",
            "current_temp":20.5,"current_code":2.9,"daily":[
            {"date":"2026-01-15","code":0,"max_temp":21},{"date":"2026-01-16","code":61,"max_temp":17.5},
            {"date":"2026-01-17","code":71,"max_temp":3},{"date":"2026-01-18","code":95,"max_temp":19},
            {"date":"2026-01-19","code":45,"max_temp":15},{"date":"not a date","code":3,"max_temp":16},
            {"date":"2026-01-21","code":50}]})")},
    };
}

Page resultsPage()
{
    // The samples are made inside the build function, so listing the pages parses no JSON, and
    // each rebuild starts from new values.
    return {QStringLiteral("assistant-results"), QStringLiteral("Assistant results"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *grid = new QGridLayout(page);
                grid->setSpacing(16);
                const auto results = sampleResults();
                // Fills three columns row by row: index 7 goes to row 2, column 1, and the
                // thirteenth result, index 12, starts row 4.
                for (qsizetype i = 0; i < results.size(); ++i)
                    grid->addWidget(resultBox(results.at(i).first, results.at(i).second, context), int(i / 3), int(i % 3),
                                    Qt::AlignTop);
                return page;
            }};
}

// Builds the state of one tool call. The samples use three shapes: not complete with neither
// result nor error for a running call, complete with a result for a finished one, and complete
// with an error for a failed one.
ToolCallState call(const char *id, const char *name, bool complete, std::optional<Json> result = std::nullopt,
                   std::optional<QString> error = std::nullopt)
{
    ToolCallState state;
    state.id = QString::fromLatin1(id);
    state.name = QString::fromLatin1(name);
    state.isComplete = complete;
    // A call without a result leaves the field as it was default-made, so it stays distinct from a
    // call that returned an empty object.
    if (result)
        state.result = models::JsonObject(*result);
    state.error = std::move(error);
    return state;
}

// The calls of one reply in order. The first two are the same tool with the same result, one after
// the other; the two failures differ in that one carries a code and the other a full sentence; and
// the unfinished call comes last, after the completed ones.
QList<ToolCallState> sampleCalls()
{
    return {
        call("c1", "get_tasks", true, taskList()),
        call("c2", "get_tasks", true, taskList()),
        call("c3", "create_task", true,
             parsed(R"({"success":true,"result_type":"task_created","task":{"id":"6f1c2a9e-4b7d-4e21-9c3a-1d2e3f4a5b70",
                "title":"Call the plumber","created_at":"2026-01-10T09:00:00Z","updated_at":"2026-01-10T09:00:00Z"}})")),
        call("c4", "delete_task", true, std::nullopt, QStringLiteral("permission_denied")),
        call("c5", "update_goal_progress", true, std::nullopt, QStringLiteral("The goal could not be found.")),
        call("c6", "get_weather", false),
    };
}

// Shows the sample calls as a reply's steps. The streaming flag goes to the view as it is, so the
// same calls can be seen both during a reply and after it.
QWidget *stepsBox(const QString &title, bool expanded, bool streaming, PageContext &context)
{
    // The null stands where promptPage() passes an approval prompt: these steps have none waiting.
    auto *steps = new assistant::ToolStepsView(sampleCalls(), streaming, nullptr,
                                               [log = context.log](const ToolCallState &failed) {
                                                   log(QStringLiteral("retry ") + failed.name);
                                               },
                                               logOpen(context));
    steps->setFixedWidth(420);
    // The view starts collapsed, so a single toggle() opens it; a second one would close it again.
    if (expanded)
        steps->toggle();
    return section(title, steps);
}

QWidget *cardsBox(PageContext &context)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // In the order the section title names them: running, done, failed and declined. The last two
    // are both complete calls with an error, and differ only in their tool and error code.
    const QList<ToolCallState> calls = {
        call("r", "delete_task", false),
        call("s", "get_tasks", true, taskList()),
        call("f", "update_task", true, std::nullopt, QStringLiteral("quota_exceeded")),
        call("d", "complete_task", true, std::nullopt, QStringLiteral("approval_timeout")),
    };
    for (const ToolCallState &one : calls) {
        // The name is copied into the retry handler because both the loop variable and the list
        // end with this function, long before a retry can be pressed.
        auto *card = new assistant::ChatResultCardView(
            one, [log = context.log, name = one.name] { log(QStringLiteral("retry ") + name); }, logOpen(context));
        card->setFixedWidth(420);
        column->addWidget(card);
    }
    // This call succeeded, so it gets an empty retry handler; it is kept out of the loop because
    // it alone is toggled open.
    auto *open = new assistant::ChatResultCardView(call("o", "get_tasks", true, taskList()), {}, logOpen(context));
    open->setFixedWidth(420);
    open->toggle();
    column->addWidget(open);
    return section(QStringLiteral("Tool cards: running, done, failed, declined; and one open"), box);
}

Page stepsPage()
{
    return {QStringLiteral("assistant-steps"), QStringLiteral("Assistant steps"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *grid = new QGridLayout(page);
                grid->setSpacing(24);
                grid->addWidget(stepsBox(QStringLiteral("Steps while the reply streams"), false, true, context), 0, 0,
                                Qt::AlignTop);
                // Spans both rows, so the tall open list stands beside the collapsed steps and the
                // tool cards instead of pushing the cards down below its own height.
                grid->addWidget(stepsBox(QStringLiteral("Steps, open"), true, false, context), 0, 1, 2, 1, Qt::AlignTop);
                grid->addWidget(cardsBox(context), 1, 0, Qt::AlignTop);
                return page;
            }};
}

// A pending request to change a task, the same on each call except for the responding flag, which
// makes the difference between the idle and the busy prompt. Its arguments mix text with a number.
assistant::PendingToolApproval approval(bool responding)
{
    assistant::PendingToolApproval pending;
    pending.toolCallId = QStringLiteral("call-7");
    pending.toolName = QStringLiteral("update_task");
    pending.arguments = models::JsonObject(parsed(R"({"task_id":"6f1c2a9e-4b7d-4e21-9c3a-1d2e3f4a5b6c",
        "title":"Send the quarterly report","priority":"high","due_date":"2025-01-03","notes":"x","estimate":30})"));
    pending.responding = responding;
    return pending;
}

Page promptPage()
{
    return {QStringLiteral("assistant-prompt"), QStringLiteral("Assistant prompt"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *column = new QVBoxLayout(page);
                column->setSpacing(16);
                // Shared by the prompts on this page. It logs the call's id, the answer and
                // whether to remember it: approving with the remember option set gives "answer
                // call-7 yes remembered", a plain refusal "answer call-7 no".
                const auto respond = [log = context.log](const assistant::ApprovalResponse &response) {
                    log(QStringLiteral("answer ") + response.toolCallId + (response.approved ? QStringLiteral(" yes") : QStringLiteral(" no"))
                        + (response.remember ? QStringLiteral(" remembered") : QString()));
                };
                auto *idle = new assistant::ToolApprovalPrompt(approval(false), QStringLiteral("Send the quarterly report"), respond);
                idle->setFixedWidth(420);
                // Differs from the idle prompt in two ways: it is already responding, and it has
                // no task title, so the prompt is also seen with only its arguments to go by.
                auto *busy = new assistant::ToolApprovalPrompt(approval(true), std::nullopt, respond);
                busy->setFixedWidth(420);
                column->addWidget(section(QStringLiteral("Waiting for an answer"), row({idle, busy}, 24, Qt::AlignTop)));
                // Puts a finished call and a waiting prompt into one streaming timeline. The retry
                // handler is empty because the only call here succeeded.
                auto *inTimeline = new assistant::ToolStepsView(
                    {call("a", "get_tasks", true, taskList())}, true,
                    new assistant::ToolApprovalPrompt(approval(false), QStringLiteral("Send the quarterly report"), respond),
                    {}, logOpen(context));
                inTimeline->setFixedWidth(460);
                // In a row, so that its height is asked at its own width.
                column->addWidget(section(QStringLiteral("In the reply's timeline"), row({inTimeline}, 0, Qt::AlignTop)));
                // Pressing the notice's action only writes "continue" to the log; no reply is
                // resumed here.
                auto *paused = new assistant::PausedStepsNotice(3, [log = context.log] { log(QStringLiteral("continue")); });
                paused->setFixedWidth(460);
                column->addWidget(section(QStringLiteral("Paused after its steps"), paused));
                column->addStretch(1);
                return page;
            }};
}

} // namespace

// The page builders above sit in the unnamed namespace and cannot be named from other source
// files; this function and the two after it are the way to reach them.
Page assistantResultsPage()
{
    return resultsPage();
}

Page assistantStepsPage()
{
    return stepsPage();
}

Page assistantPromptPage()
{
    return promptPage();
}

} // namespace gallery
