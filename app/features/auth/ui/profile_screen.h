#pragma once
// "/profile": the photo, the display name with its inline rename, the e-mail row, "Member
// since", the verify-email banner, "Your activity", the way to the active sessions and
// "Sign out". It keeps no copy of the user: every change of the authentication state redraws it.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace loading {
class LoadingSpinner;
}

namespace theme {
class TextLabel;
}

namespace auth {

class ActivityCard;
class ProfileAvatar;

// The amber card "Verify your email" with "Resend".
class VerifyEmailBanner final : public QWidget {
public:
    explicit VerifyEmailBanner(toolkit::state::Container &container, QWidget *parent = nullptr);
    [[nodiscard]] bool isSending() const { return m_sending; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resend();

    toolkit::state::Container &m_container;
    QPushButton *m_resend;
    loading::LoadingSpinner *m_spinner;
    bool m_sending = false;
    toolkit::async::Lifetime m_lifetime;
};

class ProfileScreen final : public QWidget {
public:
    explicit ProfileScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~ProfileScreen() override;

    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    // The rename's Enter and the check mark.
    void saveDisplayName();
    void startEditing();
    void cancelEditing();

private:
    void showUser();
    void syncEditing();
    void changePhoto();
    void changeEmail();
    void signOut();
    void loadPhoto(const std::optional<QString> &url);

    toolkit::state::Container &m_container;
    ProfileAvatar *m_avatar;
    QStackedWidget *m_nameStack;
    QPushButton *m_nameButton;
    QLineEdit *m_nameEdit;
    QToolButton *m_saveName;
    QToolButton *m_cancelName;
    loading::LoadingSpinner *m_nameSpinner;
    QPushButton *m_emailButton;
    theme::TextLabel *m_memberSince;
    VerifyEmailBanner *m_banner;
    ActivityCard *m_activity;
    std::optional<QString> m_photoUrl;
    bool m_editing = false;
    bool m_saving = false;
    toolkit::async::Lifetime m_photoFetch;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

} // namespace auth
