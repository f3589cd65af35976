#pragma once
// The dialog after a password-reset request: a mail icon, "Check your email", what was sent
// where, and "Got it".

#include "app/components/overlay/ui/overlay_stack.h"

#include <QCoroTask>
#include <QString>

namespace auth {

inline const QString kCheckEmailTitle = QStringLiteral("Check your email");

[[nodiscard]] QString checkEmailText(const QString &email);

// Over the window of `context`; null without one.
overlay::Surface *openCheckEmailDialog(QWidget *context, const QString &email);

} // namespace auth
