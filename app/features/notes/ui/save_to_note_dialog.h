#pragma once
// The "Save note" dialog of the scratch pad, at most 340 px wide: a title and a "Save to" dropdown
// of the Inbox, the areas with their projects and the projects of no area. "Save" (or Enter in
// the title) closes it with the trimmed title and the chosen place; an empty title does nothing;
// "Cancel" or a tap on the barrier closes it without an answer.

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/notes/state/save_note_destinations.h"
#include "toolkit/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;

namespace notes {

class DestinationDropdown;

class SaveToNoteDialog final : public QWidget {
    Q_OBJECT
public:
    // `source` is the caller's list of places (`saveNoteSourceOf`); "Inbox" comes first.
    SaveToNoteDialog(const QString &initialTitle, const QList<SaveNoteDestination> &source,
                     QWidget *parent = nullptr);

    void setOnSubmit(std::function<void(const SaveNoteResult &)> onSubmit) { m_onSubmit = std::move(onSubmit); }
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }
    [[nodiscard]] QAbstractButton *cancelButton() const { return m_cancel; }

    [[nodiscard]] QLineEdit *titleField() const { return m_title; }
    [[nodiscard]] QAbstractButton *saveButton() const { return m_save; }
    [[nodiscard]] DestinationDropdown *dropdown() const { return m_dropdown; }
    [[nodiscard]] const QList<SaveNoteDestination> &options() const { return m_options; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void select(int index);
    // What "Save" and Enter do.
    void submit();

private:
    QList<SaveNoteDestination> m_options;
    int m_selected = 0;
    QLineEdit *m_title = nullptr;
    QAbstractButton *m_save = nullptr;
    QAbstractButton *m_cancel = nullptr;
    DestinationDropdown *m_dropdown = nullptr;
    std::function<void(const SaveNoteResult &)> m_onSubmit;
    std::function<void()> m_onCancel;
};

// The closed "Save to" field: the chosen place's row; a tap opens the list of places under it.
class DestinationDropdown final : public QWidget {
    Q_OBJECT
public:
    explicit DestinationDropdown(QWidget *parent = nullptr);

    void setOptions(const QList<SaveNoteDestination> &options, int selected);
    void setOnChoose(std::function<void(int)> onChoose) { m_onChoose = std::move(onChoose); }
    // Opens the list; null without a window to open it in.
    overlay::Surface *open();
    [[nodiscard]] overlay::Surface *openList() const { return m_list; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QList<SaveNoteDestination> m_options;
    int m_selected = 0;
    bool m_hovered = false;
    std::function<void(int)> m_onChoose;
    QPointer<overlay::Surface> m_list;
    toolkit::async::Lifetime m_lifetime;
};

// Opens the dialog over the window of `context`; completes with the result, or none when it was
// dismissed.
QCoro::Task<std::optional<SaveNoteResult>> showSaveToNoteDialog(QWidget *context, QString initialTitle,
                                                                QList<SaveNoteDestination> source);
// The same, opened at once; null without a context.
overlay::Surface *openSaveToNoteDialog(QWidget *context, const QString &initialTitle,
                                       const QList<SaveNoteDestination> &source);

} // namespace notes

Q_DECLARE_METATYPE(notes::SaveNoteResult)
