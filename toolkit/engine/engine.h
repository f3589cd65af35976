#pragma once
// One engine per window: the messenger its application side and plug-ins talk over, and the
// registrar that owns the plug-ins. Plug-ins go before the messenger they use.
//
// The host also hands the engine the widget the application draws into (its view) and learns
// through it when the application has produced a frame, so a window is shown only once it
// has something to show.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/plugin_registrar.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace toolkit::engine {

class Engine final {
public:
    Engine() = default;
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    [[nodiscard]] BinaryMessenger *messenger() { return &m_messenger; }
    [[nodiscard]] PluginRegistrar *registrar() { return &m_registrar; }

    // The registrar a plug-in registers with, asked for by the plug-in's registrar name. All
    // plug-ins of one engine share the one registrar; the names are kept, in the order asked.
    [[nodiscard]] PluginRegistrar *registrarForPlugin(const QString &name);
    [[nodiscard]] const QStringList &requestedRegistrars() const { return m_requested; }

    // The widget the application fills; none for an engine without a window (tests).
    void setView(QWidget *view) { m_view = view; }
    [[nodiscard]] QWidget *view() const { return m_view.data(); }
    // The top-level window around the view, or none.
    [[nodiscard]] QWidget *window() const { return m_view ? m_view->window() : nullptr; }

    // Runs once, after the next frame the application reports.
    void addNextFrameCallback(std::function<void()> callback);
    // Called by the application after it has laid out (drawn) a frame.
    void frameDrawn();
    [[nodiscard]] bool hasDrawnFrame() const { return m_framesDrawn > 0; }
    // How the application is asked for another frame; set by the application.
    void setFrameRequester(std::function<void()> requester) { m_frameRequester = std::move(requester); }
    // Asks for a frame so that callbacks set after the first frame still run.
    void scheduleFrame();

    // The application decided the window's first visibility itself (a show or a hide before
    // its first frame); the host then leaves the first show to it.
    void takeOverFirstShow() { m_firstShowTakenOver = true; }
    [[nodiscard]] bool firstShowTakenOver() const { return m_firstShowTakenOver; }

private:
    // Declaration order is destruction order, reversed: the registrar's plug-ins go first.
    BinaryMessenger m_messenger;
    PluginRegistrar m_registrar{&m_messenger, this};
    QStringList m_requested;
    QPointer<QWidget> m_view;
    std::vector<std::function<void()>> m_frameCallbacks;
    std::function<void()> m_frameRequester;
    int m_framesDrawn = 0;
    bool m_firstShowTakenOver = false;
};

} // namespace toolkit::engine
