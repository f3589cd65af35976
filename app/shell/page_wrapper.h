#pragma once
// What every routed page sits in: the theme's body text and, above the pages, the window-wide
// overlays (the toast, the goal celebration above it, and the replay-outcome notices that raise
// toasts).

#include "toolkit/state/state.h"

#include <QWidget>

namespace feedback {
class ToastHost;
}

namespace shell {

class PageWrapper final : public QWidget {
public:
    PageWrapper(toolkit::state::Container &container, QWidget *parent = nullptr);

    // Takes the pages' widget (the router) below the overlays.
    void setPages(QWidget *pages);
    [[nodiscard]] feedback::ToastHost *toasts() const { return m_toasts; }

private:
    feedback::ToastHost *m_toasts = nullptr;
    QWidget *m_celebration = nullptr;
};

} // namespace shell
