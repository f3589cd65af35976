#pragma once
// The account menu of the account button and of the drawer's account header: headed by the
// signed-in user's e-mail address (or display name), it offers "View profile", "Settings" and
// "Sign out". Sign-out needs no confirmation here; the sign-in redirects then lead to "/login".

#include "app/models/auth.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace auth {

// The e-mail address, else the display name, else none.
[[nodiscard]] std::optional<QString> accountMenuHeader(const models::AuthState &state);

// Opens the menu anchored at `context`. "View profile" and "Settings" run `beforeNavigate` (the
// drawer closes itself with it) and then go to their route through the shell's navigator;
// "Sign out" signs out without it. Nothing happens when the menu is dismissed or when `context`
// is gone by the time a choice is made.
QCoro::Task<> showAccountMenu(QWidget *context, toolkit::state::Container &container,
                              std::function<void()> beforeNavigate = {});

} // namespace auth
