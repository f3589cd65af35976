#pragma once
// The centred line under the registration form: a lead-in, then "Terms of Service" and "Privacy
// Policy" as links to the site's pages, opened in the browser; a link that cannot be opened
// shows "Could not open that link.".

#include <QLabel>

namespace toolkit::state {
class Container;
}

namespace auth {

inline const QString kTermsLinkText = QStringLiteral("Terms of Service");
inline const QString kPrivacyLinkText = QStringLiteral("Privacy Policy");

class LegalLine final : public QLabel {
public:
    LegalLine(toolkit::state::Container &container, QString leadIn, QWidget *parent = nullptr);

    // What a click on the link does ("terms" or "privacy").
    void openLink(const QString &which);

protected:
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    toolkit::state::Container &m_container;
    QString m_leadIn;
};

} // namespace auth
