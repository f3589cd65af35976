#pragma once
// The four small dialogs that ask for an area's or a project's name, colour and (areas only)
// icon: create area, edit area, create project or sub-project, edit project. They only collect
// and check what is typed and close with a result; the caller makes the write. A name is at most
// 200 characters; the confirm button (and Enter in the name) works only while the trimmed name
// is not empty. Closing one any other way gives nothing.

#include <QColor>
#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;

namespace pickers {
class ColourChoiceRow;
class IconChoiceRow;
}

namespace theme {
class TextLabel;
}

namespace projects {

inline constexpr int kItemNameMaxLength = 200;
inline constexpr int kItemDialogContentWidth = 300;

struct CreateAreaResult {
    QString name; // trimmed, never empty
    std::optional<QString> color; // "#RRGGBB", none without a colour
    QString icon; // the code point in decimal
    friend bool operator==(const CreateAreaResult &, const CreateAreaResult &) = default;
};

struct EditAreaResult {
    QString name;
    QString color; // empty without a colour, so that the caller clears a stored one
    QString icon;
    friend bool operator==(const EditAreaResult &, const EditAreaResult &) = default;
};

struct CreateProjectResult {
    QString name;
    std::optional<QString> color;
    friend bool operator==(const CreateProjectResult &, const CreateProjectResult &) = default;
};

struct EditProjectResult {
    QString name; // may be empty when `archive`
    std::optional<QString> color; // empty text without a colour; none when `archive`
    bool archive = false;
    friend bool operator==(const EditProjectResult &, const EditProjectResult &) = default;
};

// The frame the four share: a title, a 300 px column that scrolls when too tall, the name field
// with its label and hint, the colour row, for areas the icon row, and the actions.
class ItemDialog : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QAbstractButton *confirmButton() const { return m_confirm; }
    [[nodiscard]] QAbstractButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] pickers::ColourChoiceRow *colourRow() const { return m_colours; }
    // Null on the project dialogs.
    [[nodiscard]] pickers::IconChoiceRow *iconRow() const { return m_icons; }
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] const std::optional<QColor> &chosenColour() const { return m_colour; }
    [[nodiscard]] char32_t chosenIcon() const { return m_icon; }

    void chooseColour(const std::optional<QColor> &colour);
    void chooseIcon(char32_t icon);
    // What the confirm button and Enter do: nothing while the trimmed name is empty.
    void confirm();

    // Called with the result; the shown dialog closes its surface with it.
    void setOnClose(std::function<void(QVariant)> onClose) { m_onClose = std::move(onClose); }

protected:
    struct Setup {
        QString objectName;
        QString title;
        QString confirmLabel;
        QString fieldLabel;
        QString hint;
        QString initialName;
        std::optional<QColor> colour;
        std::optional<char32_t> icon; // none: no icon row
        std::optional<QString> lead;  // the text above the field ("In Work")
        bool archiveAction = false;
    };

    ItemDialog(Setup setup, QWidget *parent);

    // The result for the trimmed, non-empty name.
    [[nodiscard]] virtual QVariant resultFor(const QString &name) const = 0;
    [[nodiscard]] QString colourText() const;
    void close(QVariant result);

    QAbstractButton *m_archive = nullptr;

private:
    void rebuildChoices();

    std::optional<QColor> m_colour;
    char32_t m_icon = 0;
    theme::TextLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QAbstractButton *m_confirm = nullptr;
    QAbstractButton *m_cancel = nullptr;
    pickers::ColourChoiceRow *m_colours = nullptr;
    pickers::IconChoiceRow *m_icons = nullptr;
    std::function<void(QVariant)> m_onClose;
};

class CreateAreaDialog final : public ItemDialog {
    Q_OBJECT
public:
    explicit CreateAreaDialog(QWidget *parent = nullptr);
    static QCoro::Task<std::optional<CreateAreaResult>> ask(QWidget *context);

private:
    [[nodiscard]] QVariant resultFor(const QString &name) const override;
};

class EditAreaDialog final : public ItemDialog {
    Q_OBJECT
public:
    // The colour as stored (read loosely); the icon as stored, the folder when it names none.
    EditAreaDialog(const QString &name, const std::optional<QString> &color, const std::optional<QString> &icon,
                   QWidget *parent = nullptr);
    static QCoro::Task<std::optional<EditAreaResult>> ask(QWidget *context, QString name,
                                                          std::optional<QString> color,
                                                          std::optional<QString> icon);

private:
    [[nodiscard]] QVariant resultFor(const QString &name) const override;
};

class CreateProjectDialog final : public ItemDialog {
    Q_OBJECT
public:
    // `parentKind` "area": a project of that area; anything else: a sub-project of that project.
    CreateProjectDialog(const QString &parentKind, const QString &parentName, QWidget *parent = nullptr);
    static QCoro::Task<std::optional<CreateProjectResult>> ask(QWidget *context, QString parentKind,
                                                               QString parentName);

private:
    [[nodiscard]] QVariant resultFor(const QString &name) const override;
};

class EditProjectDialog final : public ItemDialog {
    Q_OBJECT
public:
    EditProjectDialog(const QString &name, const std::optional<QString> &color, QWidget *parent = nullptr);
    static QCoro::Task<std::optional<EditProjectResult>> ask(QWidget *context, QString name,
                                                             std::optional<QString> color);

    [[nodiscard]] QAbstractButton *archiveButton() const { return m_archive; }
    // Always possible, whatever the field holds.
    void archive();

private:
    [[nodiscard]] QVariant resultFor(const QString &name) const override;
};

} // namespace projects

Q_DECLARE_METATYPE(projects::CreateAreaResult)
Q_DECLARE_METATYPE(projects::EditAreaResult)
Q_DECLARE_METATYPE(projects::CreateProjectResult)
Q_DECLARE_METATYPE(projects::EditProjectResult)
