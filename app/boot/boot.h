#pragma once
// Where each window's application starts: the role of the window, the logged start-up of the
// main window with its services, and the fatal-start page when that start-up fails.

#include "app/core/sync/connectivity_service.h"
#include "toolkit/prefs/preference_store.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace toolkit::engine {
class Engine;
}

namespace boot {

// What the start-up takes from outside; every unset part is the real one. Tests replace them.
struct BootEnvironment {
    QStringList arguments;
    // The running program; the installer's marker lies beside it.
    QString programPath;
    // The process-wide preference store; throws when its file cannot be read.
    std::function<toolkit::prefs::PreferenceStore &()> preferences;
    QString autostartFolder;
    std::function<std::unique_ptr<core::sync::ConnectivitySource>()> connectivitySource;
    // The parallel starts, for tests that make one fail or take time.
    std::function<QCoro::Task<>()> startConnectivity;
    std::function<QCoro::Task<>()> openCache;
    std::function<QCoro::Task<>()> startTimezone;
    std::function<QCoro::Task<>()> startNotifications;
    // Told when the main window's root is mounted, or the fatal page is shown.
    std::function<void()> onMounted;
    // Tests only: the key update bundles are signed with and the certificates (PEM) their
    // downloads trust beside the system's; unset, the build's key and the system's alone.
    std::optional<QByteArray> updatePublicKey;
    QByteArray updateTrustedCertificates;
};

// The whole start of one window's application; never throws.
QCoro::Task<> bootApplication(toolkit::engine::Engine *engine, BootEnvironment environment);
// The main window's start-up, steps logged with "[BOOT] "; throws on a failure no step handles.
QCoro::Task<> bootMainWindow(toolkit::engine::Engine *engine, BootEnvironment environment);

// Shows the bare page that says the program could not start, and reports a frame.
void showFatalStartPage(toolkit::engine::Engine *engine);

} // namespace boot
