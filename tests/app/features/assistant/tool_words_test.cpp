// The words of tool calls: labels of known and unknown tools, failures and refusals in words,
// statuses, summary lines, step rows and their runs, and the approval prompt's question and
// details.
#include "app/features/assistant/state/action_permissions.h"
#include "app/features/assistant/state/tool_words.h"

#include <gtest/gtest.h>

namespace {

using models::ToolCallState;
using models::ToolCallStatus;
using toolkit::json::Json;

// Builds one call as the state would hold it. The calls share the id "c", so the tests tell them
// apart by name, result and error alone.
ToolCallState toolCall(const char *name, bool complete, const char *result = nullptr,
                   std::optional<QString> error = std::nullopt)
{
    ToolCallState state;
    state.id = QStringLiteral("c");
    state.name = QString::fromLatin1(name);
    state.isComplete = complete;
    // A null text leaves the result unset, which is a different case from a result that is an
    // empty object.
    if (result)
        state.result = models::JsonObject(Json::parse(result));
    state.error = std::move(error);
    return state;
}

TEST(ToolWords, TheTableAndTheFallback)
{
    // Counts the table's entries, so a tool added there changes this figure.
    EXPECT_EQ(assistant::knownToolNames().size(), 55);
    const assistant::ToolLabels deleting = assistant::toolLabelsFor(QStringLiteral("delete_task"));
    EXPECT_EQ(deleting.progressText, QStringLiteral("Deleting the task"));
    EXPECT_EQ(deleting.targetIdKey, QStringLiteral("task_id"));
    EXPECT_EQ(assistant::toolLabelsFor(QStringLiteral("get_weather")).kind, models::ChatReferenceChipKind::read);

    // A tool that the table does not know gets its words from its name: underscores become spaces
    // and the first letter a capital. Progress and done read the same, since no verb form can be
    // derived. It counts as a write and has no key for a target.
    const assistant::ToolLabels unknown = assistant::toolLabelsFor(QStringLiteral("tidy_up_old_things"));
    EXPECT_EQ(unknown.progressText, QStringLiteral("Tidy up old things"));
    EXPECT_EQ(unknown.doneText, QStringLiteral("Tidy up old things"));
    EXPECT_EQ(unknown.verb, QStringLiteral("Run"));
    EXPECT_EQ(unknown.object, QStringLiteral("action"));
    EXPECT_EQ(unknown.kind, models::ChatReferenceChipKind::write);
    EXPECT_FALSE(unknown.targetIdKey);
    // An empty name, or one of only spaces and underscores, leaves no words, so a fixed text
    // stands in. The card title below does the same even for a finished call.
    EXPECT_EQ(assistant::toolLabelsFor(QString()).progressText, QStringLiteral("Working"));
    EXPECT_EQ(assistant::toolLabelsFor(QStringLiteral(" _ _")).doneText, QStringLiteral("Working"));
    EXPECT_EQ(assistant::toolCardTitle(toolCall("", true)), QStringLiteral("Working"));
}

// The permissions page's rows are labelled by the table.
TEST(ToolWords, ActionLabelsOfThePermissionCatalogue)
{
    QStringList labels;
    for (const assistant::PermissionAction &action : assistant::actionPermissionCatalogue())
        labels.append(assistant::toolActionLabel(action.actionType));
    // The labels are compared in the catalogue's order, so adding, removing or moving an action
    // there changes this list. The joining words come along with the object, as in "Update
    // progress on goal" and "Save to your memory".
    EXPECT_EQ(labels, (QStringList{"Create task", "Update task", "Complete task", "Delete task", "Create note",
                                   "Update note", "Delete note", "Create project", "Update project", "Create goal",
                                   "Update progress on goal", "Add event", "Update event", "Remove event",
                                   "Save to your memory", "Update in your memory", "Forget memory"}));
}

TEST(ToolWords, FailuresRefusalsAndStatuses)
{
    // Status, subtitle and the offer to retry are checked together for one call, because a card
    // shows them side by side.
    struct Case {
        const char *name;
        ToolCallState call;
        ToolCallStatus status;
        const char *subtitle;
        bool retry;
    };
    // An error shaped like a code word is replaced by a general sentence, while a real sentence is
    // shown, trimmed. The two permission codes mean declined rather than failed, are matched
    // whatever their case or outer spaces, and count even while the call is unfinished. "success":
    // false fails a call without any error text; a blank error beside "success": true does not. Of
    // these states only failed offers a retry.
    const Case cases[] = {
        {"running", toolCall("delete_task", false), ToolCallStatus::running, "Working", false},
        {"done", toolCall("get_tasks", true, R"({"result_type": "task_list", "tasks": []})"), ToolCallStatus::success,
         "No tasks found", false},
        {"done without a result", toolCall("get_tasks", true), ToolCallStatus::success, "Done", false},
        {"code word", toolCall("update_task", true, nullptr, QStringLiteral("quota_exceeded")), ToolCallStatus::failed,
         "It did not go through", true},
        {"sentence", toolCall("update_task", true, nullptr, QStringLiteral("  The task is locked. ")),
         ToolCallStatus::failed, "The task is locked.", true},
        {"result error", toolCall("update_task", true, R"({"success": false, "error": "No such task"})"),
         ToolCallStatus::failed, "No such task", true},
        {"success false", toolCall("update_task", true, R"({"success": false})"), ToolCallStatus::failed,
         "Operation failed", true},
        {"blank result error", toolCall("update_task", true, R"({"success": true, "error": "  "})"),
         ToolCallStatus::success, "Done", false},
        {"timed out", toolCall("complete_task", true, nullptr, QStringLiteral(" Approval_Timeout ")),
         ToolCallStatus::declined, "No answer in time, so nothing was done", false},
        {"refused", toolCall("complete_task", true, nullptr, QStringLiteral("permission_denied")),
         ToolCallStatus::declined, "You said no, so nothing was done", false},
        {"refused while running", toolCall("complete_task", false, nullptr, QStringLiteral("permission_denied")),
         ToolCallStatus::declined, "You said no, so nothing was done", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(assistant::toolCallStatus(c.call), c.status) << c.name;
        EXPECT_EQ(assistant::toolCardSubtitle(c.call), QString::fromLatin1(c.subtitle)) << c.name;
        EXPECT_EQ(assistant::toolCardOffersRetry(c.call), c.retry) << c.name;
    }
    EXPECT_EQ(assistant::toolCardTitle(toolCall("delete_task", false)), QStringLiteral("Deleting the task"));
    // The title follows the status, not isComplete: a declined call is over, so it takes the done
    // wording although the flag is still false.
    EXPECT_EQ(assistant::toolCardTitle(toolCall("delete_task", false, nullptr, QStringLiteral("permission_denied"))),
              QStringLiteral("Deleted the task"));
    // The error is found even for a tool that the table does not know and in a result without a
    // success field.
    EXPECT_EQ(assistant::toolCallErrorText(toolCall("x", true, R"({"error": " raw "})")), QStringLiteral(" raw "))
        << "the result's error as it came";
}

TEST(ToolWords, SummaryLines)
{
    struct Case {
        const char *result;
        const char *summary;
    };
    // An error result shows its own text, or the general failure line when it has none. A type
    // that is not registered falls back on its message, then on "Done". For figures and versions,
    // content wins over the message: with stats present the fixed title is shown and "M" is
    // ignored, while empty stats let "Nothing yet" through. For created, deleted and tag results
    // the message comes first and the type's title second.
    const Case cases[] = {
        {R"({"result_type": "error", "error": "Bad date"})", "Bad date"},
        {R"({"result_type": "validation_error"})", "It did not go through"},
        {R"({"result_type": "made_up", "message": "Tidied"})", "Tidied"},
        {R"({"result_type": "made_up"})", "Done"},
        {R"({"result_type": "weather", "location": "Lisbon"})", "Weather for Lisbon"},
        {R"({"result_type": "weather"})", "Weather"},
        {R"({"result_type": "task_created", "message": "Added Call Ada"})", "Added Call Ada"},
        {R"({"result_type": "task_created"})", "Task created"},
        {R"({"result_type": "productivity_stats", "stats": {"done": 3}, "message": "M"})",
         "Completions, streak and backlog"},
        {R"({"result_type": "productivity_stats", "stats": {}, "message": "Nothing yet"})", "Nothing yet"},
        {R"({"result_type": "task_versions", "versions": [], "message": "No history"})", "No history"},
        {R"({"result_type": "task_versions", "message": "No history", "versions": [
            {"id": "v", "version": 1, "title": "T", "change_source": "ai", "created_at": "2026-01-10T09:00:00Z"}]})",
         "1 version found"},
        {R"({"result_type": "task_deleted"})", "Task deleted"},
        {R"({"result_type": "tag_added", "message": "Tagged"})", "Tagged"},
    };
    for (const Case &c : cases) {
        // Kept in a local because the summary takes a pointer to it.
        const Json result = Json::parse(c.result);
        EXPECT_EQ(assistant::toolResultSummary(&result), QString::fromLatin1(c.summary)) << c.result;
    }
    // A call that came back without a result reads like one that has nothing to say.
    EXPECT_EQ(assistant::toolResultSummary(static_cast<const Json *>(nullptr)), QStringLiteral("Done"));
}

TEST(ToolWords, StepRowsRunTogetherByLabelAndStatus)
{
    const char *tasks = R"({"result_type": "task_list", "tasks": [{}, {}, {}]})";
    const char *notes = R"({"result_type": "note_list", "notes": []})";
    // Three neighbours with the same label and status make one row with a count of 3. The middle
    // call found no tasks, so a difference in detail does not break a run.
    const QList<assistant::ToolStepRow> runs = assistant::buildToolStepRows({
        toolCall("get_tasks", true, tasks), toolCall("get_tasks", true, R"({"result_type": "task_list", "tasks": []})"),
        toolCall("get_tasks", true, tasks)});
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].label, QStringLiteral("Read your tasks"));
    EXPECT_EQ(runs[0].count, 3);
    EXPECT_EQ(runs[0].detail, QStringLiteral("3 tasks found")) << "the first call's detail";

    // Only neighbours are joined. The call for notes stands between the two for tasks, so three
    // rows remain and the order of the calls stays visible.
    const QList<assistant::ToolStepRow> broken = assistant::buildToolStepRows(
        {toolCall("get_tasks", true, tasks), toolCall("get_notes", true, notes), toolCall("get_tasks", true, tasks)});
    ASSERT_EQ(broken.size(), 3);
    EXPECT_EQ(broken[1].label, QStringLiteral("Read your notes"));
    EXPECT_EQ(broken[1].detail, QStringLiteral("No notes found"));

    struct Case {
        const char *name;
        ToolCallState call;
        const char *label;
        std::optional<QString> detail;
    };
    // A write puts its message, or else the type's title, into the label and has no detail. A read
    // keeps its done text as the label and puts the summary into the detail. The bare "Done" is
    // never shown here: without a result a write reads "Created the task" and a read has no
    // detail. A failure is added to the done text, while a refusal replaces it altogether, since
    // nothing was done.
    const Case cases[] = {
        {"a write's message", toolCall("create_task", true, R"({"result_type": "task_created", "message": "Added Call Ada"})"),
         "Added Call Ada", std::nullopt},
        {"a write's card title", toolCall("create_task", true, R"({"result_type": "task_created"})"), "Task created",
         std::nullopt},
        {"a write of nothing to say", toolCall("create_task", true), "Created the task", std::nullopt},
        {"running", toolCall("delete_task", false), "Deleting the task", std::nullopt},
        {"failed", toolCall("delete_task", true, nullptr, QStringLiteral("quota_exceeded")),
         "Deleted the task, but it did not go through", std::nullopt},
        {"refused", toolCall("delete_task", true, nullptr, QStringLiteral("permission_denied")),
         "You said no, so nothing was done", std::nullopt},
        {"a read of nothing to say", toolCall("get_weather", true), "Checked the weather", std::nullopt},
        {"a read's detail", toolCall("get_weather", true, R"({"result_type": "weather", "location": "Oslo"})"),
         "Checked the weather", QStringLiteral("Weather for Oslo")},
    };
    for (const Case &c : cases) {
        // One call at a time, so that joining rows plays no part in these cases.
        const QList<assistant::ToolStepRow> rows = assistant::buildToolStepRows({c.call});
        ASSERT_EQ(rows.size(), 1) << c.name;
        EXPECT_EQ(rows[0].label, QString::fromLatin1(c.label)) << c.name;
        EXPECT_EQ(rows[0].detail, c.detail) << c.name;
        // The row must carry the same status that the card works out for the call, or the two
        // views would disagree.
        EXPECT_EQ(rows[0].status, assistant::toolCallStatus(c.call)) << c.name;
    }
    // A running call and a refused one have nothing beyond their label. A failure counts as a
    // detail even when its error is only a code word, and so does a read with a summary.
    EXPECT_FALSE(assistant::hasStepDetails({toolCall("get_tasks", false),
                                           toolCall("delete_task", true, nullptr, QStringLiteral("permission_denied"))}));
    EXPECT_TRUE(assistant::hasStepDetails({toolCall("delete_task", true, nullptr, QStringLiteral("locked_out"))}));
    EXPECT_TRUE(assistant::hasStepDetails({toolCall("get_tasks", true, tasks)}));
}

TEST(ToolWords, ACardOpensOnlyOnAResultWithSomethingToShow)
{
    // Opening needs three things at once: a finished call, no failure, and a result with details.
    // Each refused case here lacks one of them.
    EXPECT_FALSE(assistant::toolCardExpandable(toolCall("delete_task", true, R"({"result_type": "task_deleted"})")))
        << "a confirmation says it all in its summary";
    EXPECT_TRUE(assistant::toolCardExpandable(toolCall("get_tasks", true, R"({"result_type": "task_list", "tasks": [{}]})")));
    // The payload is the same as in the line above; only the unfinished call keeps the card shut.
    EXPECT_FALSE(assistant::toolCardExpandable(toolCall("get_tasks", false, R"({"result_type": "task_list", "tasks": [{}]})")));
    // The tasks are there, but "success": false makes the call a failure, and a failure does not
    // open.
    EXPECT_FALSE(assistant::toolCardExpandable(
        toolCall("get_tasks", true, R"({"success": false, "result_type": "task_list", "tasks": [{}]})")));
}

// Builds a pending approval. A null text leaves the arguments as the type sets them by default,
// which the table below checks apart from an empty object.
assistant::PendingToolApproval approval(const char *name, const char *arguments)
{
    assistant::PendingToolApproval pending;
    pending.toolCallId = QStringLiteral("call-1");
    pending.toolName = QString::fromLatin1(name);
    if (arguments)
        pending.arguments = models::JsonObject(Json::parse(arguments));
    return pending;
}

TEST(ToolWords, ApprovalQuestionAndDetails)
{
    // The subject of the question. The details must not say it a second time, so the same text is
    // used as a title in the rows below.
    const QString subject = QStringLiteral("Send the report");
    // Without a subject the question names the kind of thing; with one, the quoted subject takes
    // the place of "this note".
    EXPECT_EQ(assistant::approvalQuestion(assistant::toolLabelsFor(QStringLiteral("create_note")), std::nullopt),
              QStringLiteral("Create this note?"));
    EXPECT_EQ(assistant::approvalQuestion(assistant::toolLabelsFor(QStringLiteral("create_note")), subject),
              QStringLiteral("Create \"Send the report\"?"));
    EXPECT_EQ(assistant::toolActionLabel(QStringLiteral("delete_task")), QStringLiteral("Delete task"));

    struct Case {
        const char *name;
        const char *arguments;
        std::optional<QString> details;
    };
    // At most three details are shown: in the first row the estimate would be the fourth and is
    // left out, while in the second it fits. Ids are dropped by key, as "t" under task_id shows,
    // and by the form of the value, in capitals too, as under ref. Blank, null and nested values
    // go as well. An empty key is called "Detail", and "_x" keeps a space where its underscore
    // was. When nothing is left the answer is no value at all, not an empty string.
    const Case cases[] = {
        {"the six arguments",
         R"({"task_id": "6f1c2a9e-4b7d-4e21-9c3a-1d2e3f4a5b6c", "title": "Send the report", "priority": "high",
             "due_date": "2025-01-03", "notes": "x", "estimate": 30})",
         QStringLiteral("Priority: high, Due date: 2025-01-03, Notes: x")},
        {"skipped values",
         R"({"blank": "  ", "ref": "6F1C2A9E-4B7D-4E21-9C3A-1D2E3F4A5B6C", "id": "x", "nested": {"a": 1},
             "list": [1], "none": null, "estimate": 30, "done": false})",
         QStringLiteral("Estimate: 30, Done: false")},
        {"an empty key", R"({"": "value", "_x": "y"})", QStringLiteral("Detail: value,  x: y")},
        {"nothing left", R"({"task_id": "t", "title": "Send the report"})", std::nullopt},
        {"no arguments", nullptr, std::nullopt},
        {"an empty object", "{}", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(assistant::approvalArgumentDetails(approval("update_task", c.arguments), subject), c.details)
            << c.name;
}

} // namespace
