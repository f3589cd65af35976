#pragma once
// A container for the navigation views without a session: signed out (changes to the bar apply
// on screen only), a temporary preference store, the theme and fonts the views paint with.

#include "app/features/task_views/state/list_preferences.h"
#include "app/models/auth.h"
#include "toolkit/state/state.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace navigation_testing {

namespace ts = toolkit::state;

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
inline const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("navTestSignedOut"), ts::Life::Kept);

inline void wireSignedOut(ts::Container &c, toolkit::prefs::PreferenceStore &store)
{
    task_views::ListPreferencesWiring wiring;
    wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
    wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
    wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
    wiring.store = [&store](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return store; };
    c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
}

// A pointer event sent through the application, so that its event filters (the drag layer's)
// see it as they would a real one.
inline void sendMouse(QWidget *target, QEvent::Type type, QPoint local,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace navigation_testing
