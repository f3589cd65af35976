#pragma once
// The two "Add" dialogs and what they are made of. "Add organization": a name (Enter goes on to
// the website), a website (Enter adds), the "Color" and "Icon" chips with their choosers, and
// "Add organization", enabled only for a name that is not blank, showing a spinner while it
// saves; below 600 px the chips and the buttons stand in two rows. "Add person": a name, an
// e-mail and the organization chip with the organization picker. Each closes with the record it
// made, or with nothing on Cancel or a click beside it.

#include "app/components/add_buttons/ui/add_row.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace loading {
class LoadingSpinner;
}
namespace overlay {
class Surface;
}
namespace theme {
class TextLabel;
}

namespace people {

inline constexpr int kAddOrganizationWidth = 520;
inline constexpr int kAddPersonWidth = 480;

// "+" and "Add person", for the people list and the organization page.
class AddPersonRow final : public add_buttons::AddRow {
    Q_OBJECT
public:
    explicit AddPersonRow(std::function<void()> action, QWidget *parent = nullptr);
};

// An icon and an optional label; with a colour, the icon takes it on the colour at 15 %.
class AppearanceOptionChip final : public interaction::Pressable {
    Q_OBJECT
public:
    AppearanceOptionChip(char32_t icon, QString label, std::function<void()> onTap, QWidget *parent = nullptr);

    void setFace(char32_t icon, QString label, std::optional<QColor> color);
    [[nodiscard]] const QString &text() const { return m_label; }
    [[nodiscard]] char32_t icon() const { return m_icon; }
    [[nodiscard]] const std::optional<QColor> &color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    std::optional<QColor> m_color;
};

// "Choose color": none (the no-colour swatch) or a palette colour, in an outer optional that is
// empty when the chooser was dismissed.
using ColorChoice = std::optional<std::optional<QColor>>;
QCoro::Task<ColorChoice> chooseOrganizationColor(QWidget *context, std::optional<QColor> current);
// "Choose icon": the picked icon's code point, none when dismissed.
QCoro::Task<std::optional<char32_t>> chooseOrganizationIcon(QWidget *context, std::optional<char32_t> current,
                                                            std::optional<QColor> color);

class AddOrganizationDialog final : public QWidget {
    Q_OBJECT
public:
    AddOrganizationDialog(toolkit::state::Container &container, overlay::Surface &surface, QWidget *parent = nullptr);
    ~AddOrganizationDialog() override;

    QSize sizeHint() const override;

    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QLineEdit *websiteField() const { return m_website; }
    [[nodiscard]] AppearanceOptionChip *colorChip() const { return m_colorChip; }
    [[nodiscard]] AppearanceOptionChip *iconChip() const { return m_iconChip; }
    [[nodiscard]] QPushButton *addButton() const { return m_add; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    // Whether the chips and the buttons stand in two rows.
    [[nodiscard]] bool isStacked() const { return m_stacked; }
    [[nodiscard]] const std::optional<QColor> &chosenColor() const { return m_color; }
    [[nodiscard]] const std::optional<char32_t> &chosenIcon() const { return m_icon; }
    [[nodiscard]] const std::optional<models::Organization> &created() const { return m_created; }

    // What the chips' choosers hand back.
    void setChosenColor(std::optional<QColor> color);
    void setChosenIcon(std::optional<char32_t> icon);
    void submit();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void arrange();

    toolkit::state::Container &m_container;
    overlay::Surface &m_surface;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_website = nullptr;
    AppearanceOptionChip *m_colorChip = nullptr;
    AppearanceOptionChip *m_iconChip = nullptr;
    QWidget *m_chips = nullptr;
    QWidget *m_buttons = nullptr;
    QGridLayout *m_bar = nullptr;
    bool m_arranged = false;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_add = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    std::optional<QColor> m_color;
    std::optional<char32_t> m_icon;
    std::optional<models::Organization> m_created;
    bool m_submitting = false;
    bool m_stacked = false;
    toolkit::async::Lifetime m_lifetime; // last
};

// The chosen organization's glyph and name in its colour, or "Organization" muted when none is
// chosen or it is not among the active organizations.
class OrganizationChoiceChip final : public interaction::Pressable {
    Q_OBJECT
public:
    OrganizationChoiceChip(toolkit::state::Container &container, std::function<void()> onTap, QWidget *parent = nullptr);

    void setOrganizationId(std::optional<QString> id);
    [[nodiscard]] const std::optional<QString> &organizationId() const { return m_id; }
    [[nodiscard]] QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] std::optional<models::Organization> shown() const;

    std::optional<QString> m_id;
    QList<models::Organization> m_active;
    toolkit::state::Watch m_watch; // last
};

class AddPersonDialog final : public QWidget {
    Q_OBJECT
public:
    AddPersonDialog(toolkit::state::Container &container, std::optional<QString> organizationId,
                    overlay::Surface &surface, QWidget *parent = nullptr);
    ~AddPersonDialog() override;

    QSize sizeHint() const override;

    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QLineEdit *emailField() const { return m_email; }
    [[nodiscard]] OrganizationChoiceChip *organizationChip() const { return m_chip; }
    [[nodiscard]] QPushButton *addButton() const { return m_add; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] const std::optional<models::Person> &created() const { return m_created; }

    // What the organization picker hands back: none keeps the choice, "" takes it away.
    void pickedOrganization(const std::optional<QString> &picked);
    void submit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    toolkit::state::Container &m_container;
    overlay::Surface &m_surface;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    OrganizationChoiceChip *m_chip = nullptr;
    QPushButton *m_add = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    std::optional<models::Person> m_created;
    bool m_submitting = false;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace people
