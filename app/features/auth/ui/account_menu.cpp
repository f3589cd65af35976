/*
 * Builds the account menu, waits for a choice and acts on it. `showAccountMenu` reads the auth
 * state once for the header, so a change while the menu is open does not alter it. The ids
 * declared here tie the options to the branches that run after the wait.
 */
#include "app/features/auth/ui/account_menu.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"

#include <QPointer>
#include <QWidget>

namespace auth {

namespace {

const QString kProfile = QStringLiteral("profile");
const QString kSettings = QStringLiteral("settings");
const QString kSignOut = QStringLiteral("signout");

QList<overlay::MenuOption> accountMenuOptions()
{
    return {
        {kProfile, QChar(0xE497), QStringLiteral("View profile")},
        {kSettings, QChar(0xF36E), QStringLiteral("Settings")},
        {kSignOut, QChar(0xE3B3), QStringLiteral("Sign out")},
    };
}

} // namespace

std::optional<QString> accountMenuHeader(const models::AuthState &state)
{
    if (!state.user)
        return std::nullopt;
    if (!state.user->email.isEmpty())
        return state.user->email;
    if (!state.user->displayName.isEmpty())
        return state.user->displayName;
    return std::nullopt;
}

QCoro::Task<> showAccountMenu(QWidget *context, toolkit::state::Container &container,
                              std::function<void()> beforeNavigate)
{
    if (!context)
        co_return;
    // The widget can be destroyed while the coroutine is suspended; the QPointer then turns null,
    // where `context` would dangle.
    const QPointer<QWidget> opener(context);
    const std::optional<QString> header = accountMenuHeader(container.read(authStateProvider));
    // The anchor is in window coordinates: a 200x40 widget at (10, 700) in its window gives the
    // rectangle (10, 700, 200, 40).
    const QRectF anchor(QPointF(context->mapTo(context->window(), QPoint(0, 0))),
                        QSizeF(context->size()));
    QCoro::Task<std::optional<QString>> menu =
        overlay::showAnchoredMenu(anchor, context, accountMenuOptions(), std::nullopt, header);
    const std::optional<QString> chosen = co_await std::move(menu);
    // A widget that is merely hidden by now also cancels the choice.
    if (!chosen || !opener || !opener->isVisible())
        co_return;
    if (*chosen == kSignOut) {
        container.notifier(authControllerProvider).signOut();
        co_return;
    }
    // Any id other than sign-out and profile ends up at "/settings", so a further option needs its
    // own branch.
    const QString route = *chosen == kProfile ? QStringLiteral("/profile") : QStringLiteral("/settings");
    if (beforeNavigate)
        beforeNavigate();
    if (const auto navigator = container.read(entities::entityNavigatorProvider); navigator && navigator->go)
        navigator->go(route);
}

} // namespace auth
