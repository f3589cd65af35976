#pragma once
// The yes/no question before a destructive or important action.

#include "app/components/overlay/ui/overlay_stack.h"

#include <QCoroTask>
#include <QString>

namespace overlay {

// Opens the question over the window of `context`; `onAnswer` gets true only when the confirm
// button was pressed. The focus starts on the safe button: "Cancel" when `destructive`.
Surface *openConfirmDialog(QWidget *context, const QString &title, const QString &message,
                           const QString &confirmLabel, bool destructive,
                           std::function<void(bool)> onAnswer = {});

QCoro::Task<bool> showConfirmDialog(QWidget *context, QString title, QString message,
                                    QString confirmLabel, bool destructive = false);

} // namespace overlay
