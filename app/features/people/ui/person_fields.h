#pragma once
// The rows of a person's page that edit or show one value: a contact field (e-mail, phone, role)
// with its icon and copy action, and the chip of the person's organization.

#include "app/models/organization.h"
#include "app/models/person.h"
#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace people {

// A borderless field over what lies beneath it (a row's tint, the page).
void makeSeeThrough(QLineEdit *field);

// Puts the stored value (not what the field shows) on the clipboard; "<label> copied".
void copyPersonField(toolkit::state::Container &container, const QString &value, const QString &label);

// One contact value: the icon, in the text colour while the field holds text and muted while it
// is empty; the borderless field; and, when the row has a copy action and the field holds text,
// a muted copy icon at the end. Faintly tinted while hovered or while its field has the focus. A
// click outside the text runs the copy action, when there is one.
class ContactFieldRow final : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        char32_t icon = 0;
        QString label;       // "Email": also what screen readers call the field
        QString placeholder; // "Add email"
        Qt::InputMethodHints keyboard = Qt::ImhNone;
        // Each edit the user makes (never a fill from the record).
        std::function<void(const QString &)> onEdited;
    };

    ContactFieldRow(Settings settings, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QString text() const;
    // The record's text, put in without counting as an edit and without moving the caret when it
    // is already there.
    void fill(const QString &text);
    // None: the row copies nothing.
    void setCopyAction(std::function<void()> copy);
    [[nodiscard]] bool hasCopyAction() const { return bool(m_copy); }
    // Whether the copy icon shows now.
    [[nodiscard]] bool showsCopyIcon() const;
    [[nodiscard]] QRect copyIconRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Settings m_settings;
    QLineEdit *m_field = nullptr;
    std::function<void()> m_copy;
    bool m_hovered = false;
};

// The person's organization: an active one with the person's organization id, or none. With one,
// its name in the text colour (underlined while hovered) and a chevron; without, "Add
// organization" faint, muted while hovered. A click runs `onClick`.
class PersonOrganizationChip final : public QWidget {
    Q_OBJECT
public:
    PersonOrganizationChip(toolkit::state::Container &container, std::function<void()> onClick,
                           QWidget *parent = nullptr);

    void setPerson(const models::PersonWithOrg &person);
    // What the chip reads: the organization's name or "Add organization".
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] bool showsOrganization() const { return m_name.has_value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void resolve();

    std::function<void()> m_onClick;
    std::optional<QString> m_organizationId;
    std::optional<QString> m_name;
    QList<models::Organization> m_active;
    bool m_hovered = false;
    toolkit::state::Watch m_watch; // last
};

} // namespace people
