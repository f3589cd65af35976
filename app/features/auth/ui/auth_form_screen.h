#pragma once
// What the sign-in and registration screens share: a scrolling page whose content is one column
// at most 400 px wide, centred; fields that Enter walks through (the last one submits); the
// server notice, the error box and the main button that follow the form controller's busy flag
// and error; the Google block and the line that leads to the other screen.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace feedback {
class InlineErrorNotice;
}

namespace loading {
class LoadingSpinner;
}

namespace auth {

class AuthFormField;
struct AuthFormState;

inline constexpr int kAuthColumnMaxWidth = 400;

class AuthFormScreen : public QWidget {
public:
    ~AuthFormScreen() override;

    [[nodiscard]] QPushButton *mainButton() const { return m_mainButton; }
    [[nodiscard]] feedback::InlineErrorNotice *errorBox() const { return m_errorBox; }
    [[nodiscard]] const std::vector<AuthFormField *> &fields() const { return m_fields; }

    // The button, or Enter in the last field. The controller refuses a second one while a
    // request runs.
    virtual void submit() = 0;
    // Goes to the location in the router of this page, when there is one.
    void navigate(const QString &location);

protected:
    AuthFormScreen(toolkit::state::Container &container, QWidget *parent);

    [[nodiscard]] toolkit::state::Container &container() const { return m_watch.container(); }
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    [[nodiscard]] toolkit::async::Lifetime::Guard guard() const { return m_lifetime.guard(); }

    void addHeading(const QString &title, const QString &subtitle);
    AuthFormField *addField(const QString &label, const QString &icon, bool secret, const QString &name);
    void addServerNotice();
    void addErrorBox();
    void addMainButton(const QString &label);
    void addGoogleSection();
    void addSwitchLine(const QString &question, const QString &action, const QString &location);

    // Runs every rule and shows each message under its field; true when all passed.
    bool validate(const std::vector<std::function<std::optional<QString>()>> &rules);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showForm(const AuthFormState &state);
    void placeSpinner();
    void restyle();

    QScrollArea *m_scroll = nullptr;
    QWidget *m_columnHolder = nullptr;
    QVBoxLayout *m_column = nullptr;
    std::vector<AuthFormField *> m_fields;
    std::vector<QWidget *> m_restyled;
    feedback::InlineErrorNotice *m_errorBox = nullptr;
    QPushButton *m_mainButton = nullptr;
    QString m_mainLabel;
    loading::LoadingSpinner *m_spinner = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace auth
