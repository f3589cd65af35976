#pragma once
// The settings page's Account section: "Change password" (or "Set a password" for an account
// without one, by the same rule that picks the dialog) and "Delete account".

#include "toolkit/state/state.h"

#include <QWidget>

class QPushButton;

namespace auth {

class AccountSettingsSection final : public QWidget {
public:
    explicit AccountSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *passwordRow() const { return m_password; }
    [[nodiscard]] QPushButton *deleteRow() const { return m_delete; }

private:
    toolkit::state::Container &m_container;
    QPushButton *m_password;
    QPushButton *m_delete;
    toolkit::state::Watch m_watch;
};

} // namespace auth
