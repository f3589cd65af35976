#pragma once
// The sign-in screens' notice for a custom server: the inline warning strip "Custom server, "
// and the host, with a reset button unless the build locks the server. Takes no space for the
// built-in server.

#include "toolkit/state/watch.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace interaction {
class Pressable;
}

namespace auth {

struct ServerNotice;

inline const QString kResetServerTip = QStringLiteral("Reset to default server");

class ServerNoticeView final : public QWidget {
public:
    explicit ServerNoticeView(toolkit::state::Container &container, QWidget *parent = nullptr);

    // The reset button; null while none is shown.
    [[nodiscard]] interaction::Pressable *resetButton() const { return m_reset; }

private:
    void present(const ServerNotice &notice);

    QVBoxLayout *m_column = nullptr;
    interaction::Pressable *m_reset = nullptr;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace auth
