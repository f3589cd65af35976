#pragma once
// The yes/no question before a destructive or important action.

#include "app/components/overlay/ui/overlay_stack.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace overlay {

// One button of an alert, in the row's order; a press closes the alert with its value.
struct AlertButton {
    QString label;
    QVariant value;
    QString objectName;
    bool filled = false;
    std::optional<QColor> color; // text buttons: the theme's text-button colour when none
    bool takesFocus = false;     // where the focus starts (the first button when none does)
};

// A title, a message and a row of buttons over a scrim; a click outside dismisses it.
Surface *openAlertDialog(QWidget *context, const QString &title, const QString &message,
                         const QList<AlertButton> &buttons);

// Opens the question over the window of `context`; `onAnswer` gets true only when the confirm
// button was pressed. The focus starts on the safe button: "Cancel" when `destructive`.
Surface *openConfirmDialog(QWidget *context, const QString &title, const QString &message,
                           const QString &confirmLabel, bool destructive,
                           std::function<void(bool)> onAnswer = {});

QCoro::Task<bool> showConfirmDialog(QWidget *context, QString title, QString message,
                                    QString confirmLabel, bool destructive = false);

} // namespace overlay
