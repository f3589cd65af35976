#pragma once
// SIGTERM (a log-out, a service stop, `kill`) ends the program through the same quit as the
// window's close button, so pending saves are not lost. The handler only writes to a pipe; the
// quit runs on the UI thread when the pipe is read.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace boot {

class TerminationSignal final : public QObject {
public:
    // Installs the handler; the previous one comes back when this goes.
    TerminationSignal(std::function<void()> quit, QObject *parent);
    ~TerminationSignal() override;

private:
    std::function<void()> m_quit;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace boot
