#pragma once
// One field of the sign-in forms: its label above, the line edit with a leading icon (and, for a
// password, the eye button that shows or hides it), and the rule's message under it once a
// submit found the text wanting.

#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QLineEdit;

namespace theme {
class TextLabel;
}

namespace auth {

inline const QString kShowHidePasswordTip = QStringLiteral("Show or hide password");

class AuthFormField final : public QWidget {
public:
    struct Setup {
        QString label;
        QString icon; // an icon name of the icon font; empty: no leading icon
        bool secret = false;
        QString name; // object name of the line edit
    };

    explicit AuthFormField(Setup setup, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    [[nodiscard]] QString text() const;
    // The message under the field; none clears it.
    void setError(const std::optional<QString> &message);
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    // Secret fields: whether the text is hidden; the eye button flips it.
    [[nodiscard]] bool isTextHidden() const;
    [[nodiscard]] QAction *eyeAction() const { return m_eye; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void restyle();
    void toggleHidden();

    Setup m_setup;
    theme::TextLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    theme::TextLabel *m_message = nullptr;
    QAction *m_icon = nullptr;
    QAction *m_eye = nullptr;
    std::optional<QString> m_error;
};

} // namespace auth
