/*
 * Turns assistant tool calls into the words shown for them: progress and done labels, result
 * summaries, error texts, card titles, step rows and approval prompts. Wording starts from a fixed
 * table keyed by tool name, and a name outside it gets labels built from the name itself. Whether
 * a call failed is decided by toolCallErrorText, and the outcome, status, card and step row
 * functions build on its answer. A refused or timed-out approval also arrives as an error text, so
 * callers test isOutcomeCode before they treat a call as failed. The functions keep no state
 * between calls; summaries read the result through the result registry.
 */
#include "app/features/assistant/state/tool_words.h"

#include "app/features/assistant/state/result_registry.h"

#include <QRegularExpression>

#include <array>
#include <string_view>

namespace assistant {

namespace {

using models::ChatReferenceChipKind;
using models::ChatResultShape;
using models::ToolCallStatus;

// One tool's wording. The views point at string literals in the table, so they stay valid for the
// whole run.
struct ToolRow {
    std::string_view name;
    std::string_view progress;
    std::string_view done;
    // Verb and object are joined in two ways: "Delete task" as an action label and "Delete this
    // task?" as an approval question. New wording has to read well in both.
    std::string_view verb;
    std::string_view object;
    // Also decides how a finished step reads: a write leads with its result summary, a read with
    // its done text.
    ChatReferenceChipKind kind;
    std::string_view target; // empty: none
};

constexpr ChatReferenceChipKind R = ChatReferenceChipKind::read;
constexpr ChatReferenceChipKind W = ChatReferenceChipKind::write;

// The array size must equal the number of rows. Too many rows do not compile, while too few leave
// blank rows at the end that would match an empty tool name and show up in knownToolNames.
constexpr std::array<ToolRow, 55> kTools{{
    {"get_tasks", "Reading your tasks", "Read your tasks", "Read", "tasks", R, {}},
    {"get_task_detail", "Opening the task", "Read the task", "Open", "task", R, {}},
    {"create_task", "Creating the task", "Created the task", "Create", "task", W, {}},
    {"update_task", "Updating the task", "Updated the task", "Update", "task", W, "task_id"},
    {"complete_task", "Completing the task", "Completed the task", "Complete", "task", W, "task_id"},
    {"delete_task", "Deleting the task", "Deleted the task", "Delete", "task", W, "task_id"},
    {"set_task_recurrence", "Setting the repeat", "Set the repeat", "Set a repeat on", "task", W, "task_id"},
    {"clear_task_recurrence", "Removing the repeat", "Removed the repeat", "Stop repeating", "task", W, "task_id"},
    {"move_task_to_section", "Moving the task", "Moved the task", "Move", "task", W, "task_id"},
    {"get_task_versions", "Reading the task history", "Read the task history", "Read the history of", "task", R, {}},
    {"restore_task_version", "Restoring the task", "Restored an earlier version", "Restore an earlier version of",
     "task", W, "task_id"},
    {"get_notes", "Reading your notes", "Read your notes", "Read", "notes", R, {}},
    {"get_note_detail", "Opening the note", "Read the note", "Open", "note", R, {}},
    {"create_note", "Creating the note", "Created the note", "Create", "note", W, {}},
    {"update_note", "Updating the note", "Updated the note", "Update", "note", W, "note_id"},
    {"delete_note", "Deleting the note", "Deleted the note", "Delete", "note", W, "note_id"},
    {"get_note_versions", "Reading the note history", "Read the note history", "Read the history of", "note", R, {}},
    {"restore_note_version", "Restoring the note", "Restored an earlier version", "Restore an earlier version of",
     "note", W, "note_id"},
    {"get_projects", "Reading your projects", "Read your projects", "Read", "projects", R, {}},
    {"create_project", "Creating the project", "Created the project", "Create", "project", W, {}},
    {"update_project", "Updating the project", "Updated the project", "Update", "project", W, "project_id"},
    {"get_areas", "Reading your areas", "Read your areas", "Read", "areas", R, {}},
    {"get_sections", "Reading the sections", "Read the sections", "Read", "sections", R, {}},
    {"create_section", "Creating the section", "Created the section", "Create", "section", W, {}},
    {"update_section", "Updating the section", "Updated the section", "Update", "section", W, "section_id"},
    {"delete_section", "Deleting the section", "Deleted the section", "Delete", "section", W, "section_id"},
    {"get_goals", "Reading your goals", "Read your goals", "Read", "goals", R, {}},
    {"get_goal_detail", "Opening the goal", "Read the goal", "Open", "goal", R, {}},
    {"create_goal", "Creating the goal", "Created the goal", "Create", "goal", W, {}},
    {"update_goal_progress", "Recording progress", "Recorded progress", "Update progress on", "goal", W, "goal_id"},
    {"get_calendar_events", "Reading your calendar", "Read your calendar", "Read", "calendar", R, {}},
    {"create_calendar_event", "Adding the event", "Added the event", "Add", "event", W, {}},
    {"update_calendar_event", "Updating the event", "Updated the event", "Update", "event", W, "event_id"},
    {"delete_calendar_event", "Removing the event", "Removed the event", "Remove", "event", W, "event_id"},
    {"get_people", "Reading your contacts", "Read your contacts", "Read", "contacts", R, {}},
    {"get_person_detail", "Opening the contact", "Read the contact", "Open", "contact", R, {}},
    {"get_tags", "Reading your tags", "Read your tags", "Read", "tags", R, {}},
    {"create_tag", "Creating the tag", "Created the tag", "Create", "tag", W, {}},
    {"add_tag_to_entity", "Adding the tag", "Added the tag", "Add a tag to", "item", W, "entity_id"},
    {"remove_tag_from_entity", "Removing the tag", "Removed the tag", "Remove a tag from", "item", W, "entity_id"},
    {"search_memory", "Searching what it remembers", "Searched its memory", "Search", "memory", R, {}},
    {"save_to_memory", "Saving this to memory", "Saved this to memory", "Save", "to your memory", W, {}},
    {"update_memory", "Updating what it remembers", "Updated its memory", "Update", "in your memory", W, "memory_id"},
    {"delete_memory", "Forgetting this", "Forgot this", "Forget", "memory", W, "memory_id"},
    {"search_entities", "Searching everything", "Searched everything", "Search", "everything", R, {}},
    {"explore_connections", "Following the connections", "Followed the connections", "Explore the connections of",
     "item", R, {}},
    {"find_related_entities", "Finding what is related", "Found what is related", "Find what relates to", "item", R,
     {}},
    {"explain_connection", "Working out the link", "Explained the link", "Explain the link to", "item", R, {}},
    {"get_hub_entities", "Finding your busiest things", "Found your busiest things", "Find", "busiest items", R, {}},
    {"get_productivity_stats", "Checking your stats", "Checked your stats", "Read", "stats", R, {}},
    {"get_productivity_insights", "Looking for patterns", "Looked for patterns", "Read", "insights", R, {}},
    {"get_time_patterns", "Looking at when you work", "Checked when you work", "Read", "time patterns", R, {}},
    {"get_project_analytics", "Checking project activity", "Checked project activity", "Read", "project activity", R,
     {}},
    {"get_yearly_summary", "Reading your year", "Read your year", "Read", "year in review", R, {}},
    {"get_weather", "Checking the weather", "Checked the weather", "Read", "weather", R, {}},
}};

// A view need not end in a zero byte, so the length is passed along.
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

const QString kDidNotGoThrough = QStringLiteral("It did not go through");
// Doubles as the mark of a summary that says nothing specific: buildToolStepRows compares against
// it to drop such summaries.
const QString kDone = QStringLiteral("Done");

// The pointer refers into the call's own result and must not outlive it; null when the call has no
// result.
const Json *resultOf(const ToolCallState &call)
{
    return call.result ? &call.result->json() : nullptr;
}

// Only a JSON boolean false counts. A missing result, a missing "success", or a value such as 0 or
// "false" is not read as a failure.
bool successIsFalse(const Json *result)
{
    const Json *success = result ? resultMember(*result, "success") : nullptr;
    return success && success->is_boolean() && !success->get<bool>();
}

// Trimmed and lowercased, so " Permission_Denied" still matches the outcome codes; empty when the
// call has no error.
QString lowerCode(const ToolCallState &call)
{
    return toolCallErrorText(call).value_or(QString()).trimmed().toLower();
}

// A missing, blank or non-text "message" gives the fallback, because textAt accepts only text that
// is not empty once trimmed.
QString messageOr(const Json &result, const QString &fallback)
{
    return textAt(result, "message").value_or(fallback);
}

// A value as the approval prompt writes it; none for what it never shows.
std::optional<QString> argumentText(const Json &value)
{
    // A blank string comes back as an empty text rather than none, so the caller has to test for
    // both.
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>()).trimmed();
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number())
        return QString::fromStdString(toolkit::json::dump(value)).trimmed();
    // Null, lists and nested objects end up here.
    return std::nullopt;
}

bool isUuidText(const QString &text)
{
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

} // namespace

// Names match exactly, case included. For a name outside the table, "archive_task" reads "Archive
// task" both while running and when done, and the call is treated as a write, so its approval
// question is "Run this action?" when no subject is known.
ToolLabels toolLabelsFor(const QString &toolName)
{
    // The key below is a view into these bytes, so they have to live until the loop ends.
    const QByteArray name = toolName.toUtf8();
    const std::string_view key(name.constData(), std::size_t(name.size()));
    for (const ToolRow &row : kTools)
        if (row.name == key)
            return {text(row.progress), text(row.done), text(row.verb), text(row.object), row.kind,
                    row.target.empty() ? std::nullopt : std::optional<QString>(text(row.target))};
    QString words = QString(toolName).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    if (words.isEmpty())
        words = QStringLiteral("Working");
    else
        words[0] = words[0].toUpper();
    return {words, words, QStringLiteral("Run"), QStringLiteral("action"), ChatReferenceChipKind::write, std::nullopt};
}

QStringList knownToolNames()
{
    QStringList names;
    for (const ToolRow &row : kTools)
        names.append(text(row.name));
    return names;
}

// The sources go from most to least specific: the call's own error, the result's "error" text,
// then a plain "Operation failed" for success = false. An error set on the call counts even when
// its text is empty, so test whether there is a value, not whether the text is empty. The text is
// returned untrimmed.
std::optional<QString> toolCallErrorText(const ToolCallState &call)
{
    if (call.error)
        return call.error;
    const Json *result = resultOf(call);
    if (const Json *error = result ? resultMember(*result, "error") : nullptr; error && error->is_string()) {
        const QString raw = QString::fromStdString(error->get_ref<const std::string &>());
        if (!raw.trimmed().isEmpty())
            return raw;
    }
    if (successIsFalse(result))
        return QStringLiteral("Operation failed");
    return std::nullopt;
}

// Tells an approval that was refused or ran out of time from a real failure; both carry an error
// text.
bool isOutcomeCode(const ToolCallState &call)
{
    const QString code = lowerCode(call);
    return code == QLatin1String("permission_denied") || code == QLatin1String("approval_timeout");
}

// Meant for calls that pass isOutcomeCode: anything other than a timeout reads as a refusal.
QString toolOutcomeText(const ToolCallState &call)
{
    if (lowerCode(call) == QLatin1String("approval_timeout"))
        return QStringLiteral("No answer in time, so nothing was done");
    return QStringLiteral("You said no, so nothing was done");
}

// "quota_exceeded" becomes the general sentence, while "Operation failed" has a space and is shown
// as it is. An empty error gets the general sentence too.
QString friendlyToolError(const ToolCallState &call)
{
    const QString failure = toolCallErrorText(call).value_or(QString()).trimmed();
    if (failure.isEmpty())
        return kDidNotGoThrough;
    // A code word ("quota_exceeded") means nothing to the user.
    if (!failure.contains(QLatin1Char(' ')) && failure.contains(QLatin1Char('_')))
        return kDidNotGoThrough;
    return failure;
}

// Without an error, a result is enough for success even if the call is not marked complete;
// without a result, completion decides. Callers that need a finished call check isComplete
// themselves.
bool toolCallSucceeded(const ToolCallState &call)
{
    if (toolCallErrorText(call))
        return false;
    if (!call.result)
        return call.isComplete;
    return !successIsFalse(resultOf(call));
}

// The order matters. Declined comes before failed because an outcome code is also an error text,
// and both come before running so that an error shows even on a call not marked complete.
ToolCallStatus toolCallStatus(const ToolCallState &call)
{
    if (isOutcomeCode(call))
        return ToolCallStatus::declined;
    if (toolCallErrorText(call))
        return ToolCallStatus::failed;
    if (!call.isComplete)
        return ToolCallStatus::running;
    if (toolCallSucceeded(call))
        return ToolCallStatus::success;
    return ToolCallStatus::running;
}

QString toolResultSummary(const Json *result)
{
    if (!result)
        return kDone;
    // Error results are handled before the registry lookup, so they never get a count or a card
    // title.
    const std::optional<QString> type = textAt(*result, "result_type");
    if (type == QLatin1String("error") || type == QLatin1String("validation_error"))
        return textAt(*result, "error").value_or(kDidNotGoThrough);
    const ChatResultType *entry = chatResultTypeFor(*result);
    if (!entry)
        return messageOr(*result, kDone);
    const QString cardTitle = text(entry->cardTitle);
    switch (entry->shape) {
    case ChatResultShape::list:
        return resultCountText(*result, *entry);
    case ChatResultShape::single:
        if (entry->entityKind == models::ChatEntityKind::weather) {
            const std::optional<QString> location = textAt(*result, "location");
            return location ? QStringLiteral("Weather for ") + *location : QStringLiteral("Weather");
        }
        return messageOr(*result, cardTitle.isEmpty() ? kDone : cardTitle);
    // The card title stands only when at least one record can be read from the payload; otherwise
    // the server's message takes its place, then the title again, then "Done".
    case ChatResultShape::figures: {
        QString line = !readFigures(resultPayload(*result, *entry)).isEmpty() ? cardTitle : messageOr(*result, cardTitle);
        return line.isEmpty() ? kDone : line;
    }
    case ChatResultShape::versions:
        // A limit of 1 is enough to learn whether any version can be read. Only when none can does
        // the message replace the count.
        if (readVersions(resultPayload(*result, *entry), 1).isEmpty())
            if (const std::optional<QString> message = textAt(*result, "message"))
                return *message;
        return resultCountText(*result, *entry);
    case ChatResultShape::confirmation:
        return messageOr(*result, cardTitle.isEmpty() ? kDone : cardTitle);
    }
    return kDone;
}

QString toolResultSummary(const ToolCallState &call)
{
    return toolResultSummary(resultOf(call));
}

// The title comes from the tool's labels alone; a refusal or an error is told by toolCardSubtitle.
QString toolCardTitle(const ToolCallState &call)
{
    const ToolLabels labels = toolLabelsFor(call.name);
    return !call.isComplete && !isOutcomeCode(call) ? labels.progressText : labels.doneText;
}

// The outcome test must come first: friendlyToolError would reduce "permission_denied" to the
// general failure sentence.
QString toolCardSubtitle(const ToolCallState &call)
{
    if (isOutcomeCode(call))
        return toolOutcomeText(call);
    if (toolCallErrorText(call))
        return friendlyToolError(call);
    if (!call.isComplete)
        return QStringLiteral("Working");
    return toolResultSummary(call);
}

// The result test is needed because a completed call without a result also counts as succeeded.
bool toolCardExpandable(const ToolCallState &call)
{
    return call.isComplete && toolCallSucceeded(call) && call.result && resultHasDetails(call.result->json());
}

bool toolCardOffersRetry(const ToolCallState &call)
{
    return toolCallErrorText(call) && !isOutcomeCode(call);
}

// Neighbouring calls with the same status and label share one row. Three get_task_detail calls in
// a row that succeed give a single "Read the task" whose count is raised twice, but a different
// step between them keeps the rows apart.
QList<ToolStepRow> buildToolStepRows(const QList<ToolCallState> &calls)
{
    QList<ToolStepRow> rows;
    rows.reserve(calls.size());
    for (const ToolCallState &call : calls) {
        const ToolLabels labels = toolLabelsFor(call.name);
        const bool outcome = isOutcomeCode(call);
        const bool failed = toolCallErrorText(call).has_value();
        const bool write = labels.kind == ChatReferenceChipKind::write;
        ToolStepRow row;
        row.status = toolCallStatus(call);
        if (outcome) {
            row.label = toolOutcomeText(call);
        } else if (!call.isComplete) {
            row.label = labels.progressText;
        } else if (failed) {
            row.label = labels.doneText + QStringLiteral(", but it did not go through");
        } else {
            // A finished write shows its summary as the label, or the done text if the summary is
            // only "Done". A finished read keeps "Read your tasks" as the label and puts a summary
            // such as "3 tasks found" in the detail.
            const QString summary = toolResultSummary(call);
            if (write)
                row.label = summary != kDone ? summary : labels.doneText;
            else
                row.label = labels.doneText;
            if (!write && summary != kDone)
                row.detail = summary;
        }
        // The detail is not compared, so a merged row keeps the detail of its first call.
        if (!rows.isEmpty() && rows.last().status == row.status && rows.last().label == row.label) {
            ++rows.last().count;
            continue;
        }
        rows.append(std::move(row));
    }
    return rows;
}

// True as soon as one call has a result or can be retried; a declined call without a result adds
// nothing.
bool hasStepDetails(const QList<ToolCallState> &calls)
{
    for (const ToolCallState &call : calls)
        if (call.result || toolCardOffersRetry(call))
            return true;
    return false;
}

QString toolActionLabel(const QString &toolName)
{
    const ToolLabels labels = toolLabelsFor(toolName);
    return labels.verb + QLatin1Char(' ') + labels.object;
}

// With a subject: Delete "Buy milk"? Without one: Delete this task? Objects such as "to your
// memory" are worded for the second form, giving "Save this to your memory?".
QString approvalQuestion(const ToolLabels &labels, const std::optional<QString> &subject)
{
    if (subject)
        return labels.verb + QStringLiteral(" \"") + *subject + QStringLiteral("\"?");
    return labels.verb + QStringLiteral(" this ") + labels.object + QLatin1Char('?');
}

// Lists up to three arguments a person can read. With the subject "Buy milk", the arguments
// task_id, title "Buy milk", priority 2 and due_date "Friday" give "Priority: 2, Due date:
// Friday". None when nothing is left to show.
std::optional<QString> approvalArgumentDetails(const PendingToolApproval &approval,
                                               const std::optional<QString> &subject)
{
    if (!approval.arguments || approval.arguments->isEmpty())
        return std::nullopt;
    const Json &arguments = approval.arguments->json();
    QStringList parts;
    // The limit counts accepted parts, so skipped arguments do not use up a place. The arguments
    // must be a JSON object, since only object members have a key.
    for (auto it = arguments.begin(); it != arguments.end() && parts.size() < 3; ++it) {
        const std::string &key = it.key();
        // The size test keeps size() - 3 from wrapping around on short keys. The underscore is
        // required, so "task_id" is skipped but "grid" is not.
        if (key == "id" || (key.size() >= 3 && key.compare(key.size() - 3, 3, "_id") == 0))
            continue;
        const std::optional<QString> value = argumentText(it.value());
        // Identifiers are left out under any key, and a value equal to the subject is dropped
        // because the question already names it.
        if (!value || value->isEmpty() || isUuidText(*value) || (subject && *value == *subject))
            continue;
        QString label = QString::fromStdString(key).replace(QLatin1Char('_'), QLatin1Char(' '));
        if (label.isEmpty())
            label = QStringLiteral("Detail");
        else
            label[0] = label[0].toUpper();
        parts.append(label + QStringLiteral(": ") + *value);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}

} // namespace assistant
