#pragma once
// How a bulk action runs and reports: one single-item operation per id, all started at once, a
// failure of one id logged and counted without touching the others; then one toast for the
// whole outcome, with Undo where the action can be undone (for the ids that went through only).

#include "app/components/feedback/state/toast_notifier.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace tasks {
class ListSelectionNotifier;
}

namespace task_actions {

using PerIdAction = std::function<QCoro::Task<>(QString id)>;
using BulkUndo = std::function<QCoro::Task<>(QStringList succeeded)>;

inline constexpr std::chrono::milliseconds kBulkUndoFor{4000};
inline constexpr std::chrono::milliseconds kDeleteUndoFor{6000};

// The ids whose action failed; each failure logged as "[BulkActionConfigs] <name> failed for
// <id>: <error>".
QCoro::Task<QSet<QString>> runForEachId(QStringList ids, QString actionName, PerIdAction action);

// The selected ids without the failed ones, in the selected order.
[[nodiscard]] QStringList succeededIds(const QStringList &selected, const QSet<QString> &failed);

struct BulkWording {
    QString verb;     // "delete"
    QString pastForm; // "deleted"
    QString noun = QStringLiteral("task");
};

// A new toast with Undo bound to `undo`.
void showUndoToast(feedback::ToastNotifier &toasts, const QString &message,
                   std::function<QCoro::Task<>()> undo,
                   std::chrono::milliseconds duration = kBulkUndoFor,
                   feedback::ToastTone tone = feedback::ToastTone::destructive);

// For actions with Undo: the list leaves selection mode whatever the outcome; then the count
// with Undo over the succeeded ids, or the failure message when none went through.
void reportBulkResult(const BulkWording &words, const QSet<QString> &failed,
                      const QStringList &selected, BulkUndo undo, const QString &listKey,
                      tasks::ListSelectionNotifier &selection, feedback::ToastNotifier &toasts,
                      std::chrono::milliseconds duration = kBulkUndoFor,
                      feedback::ToastTone tone = feedback::ToastTone::destructive);

// For actions without Undo: nothing when all went through; otherwise how many could not.
// Selection mode stays.
void reportBulkFailures(const BulkWording &words, const QSet<QString> &failed,
                        const QStringList &selected, feedback::ToastNotifier &toasts);

} // namespace task_actions
