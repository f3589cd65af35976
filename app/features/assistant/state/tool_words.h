#pragma once
// How the assistant's tool calls are told: the label table of every tool (while it runs, once it
// ran, its verb and object, whether it only reads), the texts of calls that failed or did not
// run, a call's status, the summary line of a result, the step rows of a reply, and the words of
// the approval prompt. Code words never reach the user.

#include "app/models/chat.h"
#include "app/models/enums/action_permission_level.h"
#include "app/models/enums/chat_reference_chip_kind.h"
#include "app/models/enums/tool_call_status.h"

#include <QList>
#include <QString>

#include <optional>

namespace assistant {

using toolkit::json::Json;

struct ToolLabels {
    QString progressText;
    QString doneText;
    QString verb;
    QString object;
    models::ChatReferenceChipKind kind = models::ChatReferenceChipKind::write;
    std::optional<QString> targetIdKey; // the argument holding the id of the item it changes
    friend bool operator==(const ToolLabels &, const ToolLabels &) = default;
};

// The table's row, or labels made from the name for a tool it does not know.
[[nodiscard]] ToolLabels toolLabelsFor(const QString &toolName);
// Every tool of the table, in its order.
[[nodiscard]] QStringList knownToolNames();

using models::ToolCallState;

// The call's error, else the result's "error" text, else "Operation failed" for a result whose
// "success" is false; none otherwise.
[[nodiscard]] std::optional<QString> toolCallErrorText(const ToolCallState &call);
// The call did not run: the user said no ("permission_denied") or did not answer in time
// ("approval_timeout").
[[nodiscard]] bool isOutcomeCode(const ToolCallState &call);
[[nodiscard]] QString toolOutcomeText(const ToolCallState &call);
// The failure as the user reads it: "It did not go through" for none or a code word.
[[nodiscard]] QString friendlyToolError(const ToolCallState &call);
[[nodiscard]] bool toolCallSucceeded(const ToolCallState &call);
[[nodiscard]] models::ToolCallStatus toolCallStatus(const ToolCallState &call);
// The summary line of a result (null: none), through the result registry.
[[nodiscard]] QString toolResultSummary(const Json *result);
[[nodiscard]] QString toolResultSummary(const ToolCallState &call);

// The tool card's title and subtitle.
[[nodiscard]] QString toolCardTitle(const ToolCallState &call);
[[nodiscard]] QString toolCardSubtitle(const ToolCallState &call);
// A successful call whose result has something to show expands.
[[nodiscard]] bool toolCardExpandable(const ToolCallState &call);
// A failed call offers a retry; one that did not run does not.
[[nodiscard]] bool toolCardOffersRetry(const ToolCallState &call);

struct ToolStepRow {
    QString label;
    std::optional<QString> detail;
    models::ToolCallStatus status = models::ToolCallStatus::running;
    int count = 1; // how many consecutive calls the row stands for
    friend bool operator==(const ToolStepRow &, const ToolStepRow &) = default;
};

// One row per call; a call with the status and label of the row before it adds to its count.
[[nodiscard]] QList<ToolStepRow> buildToolStepRows(const QList<ToolCallState> &calls);
// A call that left something to open: a result, or a failure other than a refusal.
[[nodiscard]] bool hasStepDetails(const QList<ToolCallState> &calls);

// An approval the reply waits on, as the stream state holds it.
struct PendingToolApproval {
    QString toolCallId;
    QString toolName;
    std::optional<models::JsonObject> arguments;
    bool responding = false; // while the answer is being sent
    friend bool operator==(const PendingToolApproval &, const PendingToolApproval &) = default;
};

// The user's answer; a remembered one becomes the action's permission on the server.
struct ApprovalResponse {
    QString toolCallId;
    bool approved = false;
    std::optional<models::ActionPermissionLevel> remember;
    friend bool operator==(const ApprovalResponse &, const ApprovalResponse &) = default;
};

// "Delete task": the verb and the object.
[[nodiscard]] QString toolActionLabel(const QString &toolName);
// "Delete this task?", or with a subject: Delete "Buy milk"?
[[nodiscard]] QString approvalQuestion(const ToolLabels &labels, const std::optional<QString> &subject);
// At most three arguments in the order received, leaving out ids, UUIDs, empty values, nested
// values and the subject: "Priority: high, Due date: 2025-01-03".
[[nodiscard]] std::optional<QString> approvalArgumentDetails(const PendingToolApproval &approval,
                                                             const std::optional<QString> &subject);

} // namespace assistant
