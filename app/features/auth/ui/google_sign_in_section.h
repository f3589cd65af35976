#pragma once
// The Google block of the sign-in screens: nothing until the server says Google sign-in is
// available; then the "or" divider, "Continue with Google", while an attempt runs "Continue in
// your browser." with Cancel, and the attempt's error below.

#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace loading {
class LoadingSpinner;
}

namespace theme {
class TextLabel;
}

namespace auth {

struct GoogleSignInState;

inline const QString kContinueWithGoogleText = QStringLiteral("Continue with Google");
inline const QString kContinueInBrowserText = QStringLiteral("Continue in your browser.");

class GoogleSignInSection final : public QWidget {
public:
    // `beforeStart` runs before each start (the screens take the focus off their fields).
    GoogleSignInSection(toolkit::state::Container &container, std::function<void()> beforeStart,
                        QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *button() const { return m_button; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAvailability(bool available);
    void showState(const GoogleSignInState &state);
    void start();
    void restyle();
    void placeSpinner();

    std::function<void()> m_beforeStart;
    QPushButton *m_button = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    QWidget *m_waiting = nullptr;
    theme::TextLabel *m_error = nullptr;
    bool m_busy = false;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace auth
