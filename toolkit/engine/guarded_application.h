#pragma once
// The host's application object: an exception that escapes an event handler is handed to the
// uncaught-error handler (toolkit/async/uncaught_error.h) instead of unwinding through Qt's
// event loop, which Qt does not survive.

#include <QApplication>

namespace toolkit::engine {

class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace toolkit::engine
