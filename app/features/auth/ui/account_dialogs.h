#pragma once
// The account dialogs: the profile photo address, the change of e-mail (or the note that a
// password comes first), the change of password (or the e-mailed link to set one) and the
// deletion of the account. Each opens with showAppDialog over `context`; the `open…` forms
// return the surface at once (null without a context).

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace overlay {
class Surface;
}

namespace auth {

// Answers the trimmed address, the empty text for "Clear", or none.
overlay::Surface *openAvatarUrlDialog(QWidget *context, const QString &current);
QCoro::Task<std::optional<QString>> showAvatarUrlDialog(QWidget *context, QString current);

// The form, or "Set a password first" for an account without a password. Answers true when
// the address was changed.
overlay::Surface *openChangeEmailDialog(QWidget *context, toolkit::state::Container &container);
QCoro::Task<bool> showChangeEmailDialog(QWidget *context, toolkit::state::Container &container);

// The change form, or the set-password link for an account without a password.
overlay::Surface *openChangePasswordDialog(QWidget *context, toolkit::state::Container &container);

// A tap outside does not close it. After the server deleted the account: the onboarding flag
// forgotten, "Account deleted", sign-out.
overlay::Surface *openDeleteAccountDialog(QWidget *context, toolkit::state::Container &container);

// Where "Open Google permissions" leads.
inline const QString kGooglePermissionsUrl =
    QStringLiteral("https://myaccount.google.com/connections");

} // namespace auth
