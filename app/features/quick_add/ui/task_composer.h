/*
 * Data runs in a circle between the composer and its owner: the owner hands over its callbacks
 * once, at construction, and then passes a whole View to show() whenever a value changes. The
 * composer remembers the type and the two attribute lists it last showed, to tell what must be
 * laid out again. The accessors hand out child widgets that still belong to the composer.
 */
#pragma once
// The quick-add composer's views, which only show the capture bar's values and call its actions:
// the body (the "Task" and "Note" toggle, the title, the parse notice, the description) and the
// footer (the attribute chips, the place chip, "Cancel" and the submit button).

#include "app/features/quick_add/ui/composer_chips.h"
#include "app/features/quick_add/ui/mention_text_field.h"
#include "app/features/quick_add/ui/parse_notice.h"

#include <QWidget>

#include <map>

class QHBoxLayout;
class QScrollArea;
class QTimer;

namespace quick_add_ui {

// A tab-like toggle: icon and label over a line that shows while selected.
class ModeToggle final : public interaction::Pressable {
    Q_OBJECT
public:
    ModeToggle(char32_t glyph, const QString &label, QWidget *parent = nullptr);
    void setChecked(bool checked);
    [[nodiscard]] bool isChecked() const { return m_checked; }

private:
    // Nested so that it can read the toggle's private glyph, text and checked flag.
    class Face;
    char32_t m_glyph;
    QString m_text;
    bool m_checked = false;
};

// The submit button: its label, or a spinner while a submit runs.
class SubmitButton final : public interaction::Pressable {
    Q_OBJECT
public:
    explicit SubmitButton(QWidget *parent = nullptr);
    void setState(const QString &label, bool enabled, bool busy);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    // False until the first setState(), since m_enabled starts out false.
    [[nodiscard]] bool canPress() const { return m_enabled && !m_busy; }

private:
    class Face;
    QString m_text;
    bool m_enabled = false;
    bool m_busy = false;
    // Spinner steps so far; the Face turns them into the arc's start angle.
    int m_turn = 0;
    QTimer *m_spin = nullptr;
};

// TaskComposer calls these without testing them, and calling an empty std::function throws
// std::bad_function_call, so the owner must fill in each one.
struct ComposerActions {
    std::function<void(models::QuickAddItemType)> setItemType;
    std::function<void(const QString &)> titleChanged;
    std::function<void(const QString &)> descriptionChanged;
    std::function<void(const QList<mention_text::MentionSpan> &)> titleMentions;
    std::function<void(const QList<mention_text::MentionSpan> &)> descriptionMentions;
    std::function<void(const models::Tag &)> tagPicked;
    std::function<void(models::TaskPriority)> priorityPicked;
    std::function<void(std::optional<QString>, std::optional<QString>)> placePicked;
    std::function<void(std::optional<QString>)> sectionPicked;
    std::function<void()> submit;
    std::function<void()> cancel;
    std::function<void(QuickAddAttribute, const QRectF &)> openAttribute;
};

// A tap on a toggle or a chip changes neither by itself: both follow the next View that the owner
// passes in.
class TaskComposer final : public QWidget {
    Q_OBJECT
public:
    TaskComposer(toolkit::state::Container &container, ComposerActions actions, QWidget *parent = nullptr);

    // The body and the footer follow the bar's current values.
    struct View {
        models::QuickAddItemType itemType = models::QuickAddItemType::task;
        QString title;
        QString description;
        QList<mention_text::MentionSpan> titleMentions;
        QList<mention_text::MentionSpan> descriptionMentions;
        QList<TapHighlight> highlights;
        QStringList noticeLines;
        quick_add::ComposerValues values;
        // Chips are kept one per attribute, so an attribute belongs in one of the two rows, not in
        // both.
        QList<QuickAddAttribute> attributeRow;
        QList<QuickAddAttribute> actionRow;
        QString submitLabel;
        // submitting wins over this: while it is true the button stays disabled and shows the
        // spinner.
        bool canSubmit = false;
        bool submitting = false;
        toolkit::time::LocalDate today;
    };
    // Hides QWidget::show(), so a call without arguments doesn't compile on a TaskComposer;
    // setVisible(true) does that job.
    void show(const View &view);

    [[nodiscard]] MentionTextField *titleField() const { return m_title; }
    [[nodiscard]] MentionTextField *descriptionField() const { return m_description; }
    [[nodiscard]] ParseNotice *notice() const { return m_notice; }
    [[nodiscard]] SubmitButton *submitButton() const { return m_submit; }
    // Null until the attribute has been in a row. From then on it returns the same chip, even
    // while that chip is hidden.
    [[nodiscard]] ComposerChip *chip(QuickAddAttribute attribute) const;
    [[nodiscard]] ModeToggle *taskToggle() const { return m_taskToggle; }
    [[nodiscard]] ModeToggle *noteToggle() const { return m_noteToggle; }

private:
    void layoutChips(QHBoxLayout *row, const QList<QuickAddAttribute> &attributes, bool actionRow);

    // Held by reference and read again in show(), so the container must outlive the composer.
    toolkit::state::Container &m_container;
    ComposerActions m_actions;
    ModeToggle *m_taskToggle = nullptr;
    ModeToggle *m_noteToggle = nullptr;
    MentionTextField *m_title = nullptr;
    MentionTextField *m_description = nullptr;
    ParseNotice *m_notice = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QHBoxLayout *m_attributeRow = nullptr;
    QHBoxLayout *m_actionChips = nullptr;
    SubmitButton *m_submit = nullptr;
    std::map<QuickAddAttribute, ComposerChip *> m_chips;
    // Both lists start empty, so a first view with empty rows lays nothing out.
    QList<QuickAddAttribute> m_shownAttributes;
    QList<QuickAddAttribute> m_shownActions;
    std::optional<models::QuickAddItemType> m_shownType;
};

} // namespace quick_add_ui
