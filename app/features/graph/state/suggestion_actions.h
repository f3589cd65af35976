#pragma once
// Verdicts on connections: a suggested one hidden at once, its verdict sent, a toast with Undo
// on success and, on failure, the row back with a toast whose Retry works once; and the single
// verdict on a shown link, with Undo for a rejection. Failures are logged and shown, never left
// to escape a detached task.

#include "app/components/feedback/state/toast_message.h"
#include "app/features/graph/state/link_mutations.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>

namespace graph {

// The caller's local steps for one row: out of its list, and back where it stood.
struct SuggestionSteps {
    std::function<void()> hide;
    std::function<void()> restore;
};

class SuggestionActionRunner final : public std::enable_shared_from_this<SuggestionActionRunner> {
public:
    // Sends a row's verdict; done once the server has it.
    using Send = std::function<QCoro::Task<>(models::LinkedEntity row, models::RelationshipVerdict verdict)>;
    struct Action {
        QString failure;
        QString success;
        models::LinkedEntity row;
        SuggestionSteps steps;
        feedback::ToastTone tone = feedback::ToastTone::success;
        models::RelationshipVerdict verdict = models::RelationshipVerdict::confirmed;
    };

    SuggestionActionRunner(toolkit::state::Container &container, Send send);
    // Its owner has gone: a verdict still on its way changes nothing more and shows nothing.
    void dispose() { m_disposed = true; }

    // Hides the row, then runs the verdict.
    void start(Action action);
    QCoro::Task<> run(Action action);
    QCoro::Task<> undo(models::LinkedEntity row, std::function<void()> restore);
    // A local step that throws is logged and skipped.
    static void runLocal(const std::function<void()> &step, const QString &name);

private:
    toolkit::state::Container &m_container;
    Send m_send;
    bool m_disposed = false;
};

void confirmSuggestion(const std::shared_ptr<SuggestionActionRunner> &runner, models::LinkedEntity row,
                       SuggestionSteps steps);
void markNotRelated(const std::shared_ptr<SuggestionActionRunner> &runner, models::LinkedEntity row,
                    SuggestionSteps steps);

// A verdict on a shown link; a rejection offers Undo (the neutral verdict).
QCoro::Task<> rejectSuggestion(toolkit::state::Container &container, FeedbackTarget target,
                               models::RelationshipVerdict verdict);
void reportFeedbackFailure(toolkit::state::Container &container, const std::exception_ptr &error);

} // namespace graph
