#pragma once
// The pieces the account dialogs share: the 360 px card with its title, fields with their
// message underneath, a password field with its show-or-hide button, and a main button that
// shows a spinner instead of its label while its request runs.

#include "app/components/theme/ui/text_label.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace feedback {
class InlineErrorNotice;
}

namespace loading {
class LoadingSpinner;
}

namespace auth {

class AuthFormField;

inline constexpr int kAccountDialogWidth = 360;

// The dialog card: a title, a column for the body, the error notice and a row of actions.
class AccountDialogFrame final : public QWidget {
public:
    AccountDialogFrame(const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] QVBoxLayout *body() const { return m_body; }
    [[nodiscard]] QHBoxLayout *actions() const { return m_actions; }
    void setTitle(const QString &title);
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    // The muted paragraph style of the dialog's text.
    theme::TextLabel *addText(const QString &name, const QString &text);
    // Shown below the body while set.
    void setError(const std::optional<QString> &error);
    [[nodiscard]] std::optional<QString> error() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    theme::TextLabel *m_title;
    QVBoxLayout *m_body;
    feedback::InlineErrorNotice *m_error;
    QHBoxLayout *m_actions;
};

// A labelled line field with its message under it: the sign-in screens' field without an icon.
class AccountField final : public QWidget {
public:
    AccountField(const QString &name, const QString &label, bool secret = false,
                 QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *edit() const;
    [[nodiscard]] QString text() const;
    // The message under the field, or none.
    void setMessage(const std::optional<QString> &message);
    [[nodiscard]] QString message() const;
    [[nodiscard]] bool isObscured() const;

private:
    AuthFormField *m_field;
};

// A dialog button; the main one is filled, and busy it shows a spinner in place of its label.
class BusyButton final : public QPushButton {
public:
    BusyButton(const QString &name, const QString &label, bool filled, QWidget *parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_label;
    loading::LoadingSpinner *m_spinner;
    bool m_busy = false;
};

} // namespace auth
