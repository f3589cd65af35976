#pragma once
// Bringing a top-level window forward. A window manager with focus-stealing prevention keeps a
// window back when the request's time is older than the user's last input; a global hotkey's
// press happens on another connection than the toolkit's, so its time is passed along.

#include <QString>
#include <QtGlobal>

class QWindow;

namespace platform {

// Raises and activates the window; with a press's X server time (not 0) on X11 it also asks the
// window manager for the activation at that time. An activation token (a notification server's,
// say) goes to the Wayland compositor, and on X11 gives the time when none was passed.
void activateWindow(QWindow *window, quint32 userTime = 0, const QString &activationToken = {});

// The X server time a startup notification id carries ("…_TIME<time>"), or 0.
[[nodiscard]] quint32 timeOfStartupId(const QString &startupId);

// The window manager's activation request for the window, as a user action at the time, sent on
// the connection (an xcb_connection_t); false when the request could not be sent.
bool requestActivationOnX11(void *connection, quint32 window, quint32 userTime);

} // namespace platform
