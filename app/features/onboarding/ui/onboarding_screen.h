#pragma once
// "/onboarding": the welcome content whose "Enter Varnoset" finishes onboarding once and opens
// Today. "/settings/welcome": the same content with a back button and "Done", which changes no
// onboarding flag.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

namespace toolkit::state {
class Container;
}

namespace onboarding {

class WelcomeView;

class OnboardingFinishPage final : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingFinishPage(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] WelcomeView *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> finishOnboarding();

    toolkit::state::Container *m_container;
    WelcomeView *m_content;
    bool m_busy = false;
    toolkit::async::Lifetime m_lifetime;
};

class WelcomeReplayPage final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeReplayPage(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] WelcomeView *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WelcomeView *m_content;
};

} // namespace onboarding
