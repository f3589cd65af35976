#pragma once
// The updater's one entry: the "Updates" group of the settings, the overlay that shows updates
// over the main window, and what the start-up and the realtime stream ask of it.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace toolkit::engine {
class BinaryMessenger;
}
namespace toolkit::state {
class Container;
}

namespace updates {

// Called once at start-up; calling it again changes nothing.
void registerModule();

// Where the updater runs, when another than the running program's own (set before the root is
// mounted). What is left unset keeps the program's own: the build's key, the system's certificates.
struct UpdateSource {
    QString programPath;
    // Tests only: another signing key, the certificates of a test server.
    std::optional<QByteArray> publicKey;
    QByteArray extraTrustedCertificates;
};
void setUpdateSource(toolkit::state::Container &container, UpdateSource source);

// The banner and the forced-update screen, top-most over `window`; an install runs `quit` (the
// tray's quit) once its helper has started. The layer goes with the window.
QWidget *addUpdateOverlay(toolkit::state::Container &container, QWidget *window, std::function<void()> quit,
                          toolkit::engine::BinaryMessenger *messenger);

// After the main window's first frame: what an earlier update left is removed, the daily check is
// set up and one check runs (within the daily limit). Nothing without an updater.
void startUpdateController(toolkit::state::Container &container);

// A check at once, the daily limit aside (a new release was announced).
void checkForUpdatesNow(toolkit::state::Container &container);

} // namespace updates
