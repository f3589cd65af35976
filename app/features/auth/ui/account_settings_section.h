#pragma once
// The settings page's Account section: "Change password" (or "Set a password" for an account
// without one, by the same rule that picks the dialog) and "Delete account".

#include "toolkit/state/state.h"

#include <QColor>
#include <QWidget>

class QPushButton;

namespace auth {

class AccountSettingsSection final : public QWidget {
public:
    explicit AccountSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *passwordRow() const { return m_password; }
    [[nodiscard]] QPushButton *deleteRow() const { return m_delete; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The rows' colours from the theme in force where the section sits: the settings page builds
    // it before placing it.
    void restyle();

    toolkit::state::Container &m_container;
    QPushButton *m_password;
    QPushButton *m_delete;
    QColor m_styledText; // the palette's text colour the rows were last styled for
    toolkit::state::Watch m_watch;
};

} // namespace auth
