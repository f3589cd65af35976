#pragma once
// The page shown when the main window could not start: bare on purpose (no state, theme or
// routes, any of which may be what failed), one sentence, nothing to press.

#include <QScrollArea>

namespace boot {

inline constexpr char kFatalStartText[] =
    "Varnoset could not start. Please restart the app, or contact support if this keeps happening.";

class FatalStartPage final : public QScrollArea {
    Q_OBJECT
public:
    explicit FatalStartPage(QWidget *parent = nullptr);
};

} // namespace boot
