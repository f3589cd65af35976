#pragma once
// The dialogs that change a tag: the editor (create, or rename and recolour), the delete
// confirmation with its Undo, and the merge into another tag. Each checks that it is still
// shown before it changes or closes itself after an await.

#include "app/models/tag.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QWidget>

class QPainter;

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace overlay {
class Surface;
class AppSearchField;
}
namespace pickers {
class ColourSwatchRow;
class PickerRowList;
}
namespace theme {
class TextLabel;
}

namespace tags {

class TagEditorDialog final : public QWidget {
public:
    // `editing` is the tag being changed; none when creating.
    TagEditorDialog(toolkit::state::Container &container, std::optional<models::Tag> editing,
                    overlay::Surface &surface, QWidget *parent = nullptr);
    ~TagEditorDialog() override;

    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QPushButton *primaryButton() const { return m_primary; }
    [[nodiscard]] theme::TextLabel *errorLabel() const { return m_error; }
    [[nodiscard]] const std::optional<QString> &selectedColor() const { return m_color; }
    void selectColor(std::optional<QString> color);
    void submit();
    // The tag the create gave, once the dialog closed with it.
    [[nodiscard]] const std::optional<models::Tag> &created() const { return m_created; }

private:
    void setSaving(bool saving);
    void showError(const std::optional<QString> &message);

    toolkit::state::Container &m_container;
    std::optional<models::Tag> m_editing;
    overlay::Surface &m_surface;
    QLineEdit *m_name;
    pickers::ColourSwatchRow *m_swatches;
    theme::TextLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_primary;
    std::optional<QString> m_color;
    std::optional<models::Tag> m_created;
    bool m_saving = false;
    toolkit::async::Lifetime m_lifetime; // last
};

class MergeTagDialog final : public QWidget {
public:
    MergeTagDialog(toolkit::state::Container &container, models::Tag source, overlay::Surface &surface,
                   QWidget *parent = nullptr);
    ~MergeTagDialog() override;

    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    // Painted rows; the keyboard's row is the list's highlight, drawn only while it has the focus.
    [[nodiscard]] pickers::PickerRowList *candidates() const { return m_candidates; }
    [[nodiscard]] QStringList candidateIds() const;
    [[nodiscard]] theme::TextLabel *emptyLabel() const { return m_empty; }
    [[nodiscard]] QPushButton *mergeButton() const { return m_merge; }
    void setQuery(const QString &query);
    void selectTarget(const QString &tagId);
    void mergeSelected();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void syncButtons();
    void paintCandidate(QPainter &painter, const QRectF &rect, int row, bool hovered) const;

    toolkit::state::Container &m_container;
    models::Tag m_source;
    overlay::Surface &m_surface;
    overlay::AppSearchField *m_search = nullptr;
    pickers::PickerRowList *m_candidates;
    QList<models::Tag> m_shown;
    theme::TextLabel *m_empty;
    QPushButton *m_cancel;
    QPushButton *m_merge;
    QString m_query;
    std::optional<QString> m_target;
    bool m_merging = false;
    toolkit::async::Lifetime m_lifetime; // last
};

// The created tag (a create the offline queue took gives its local tag); none when cancelled.
QCoro::Task<std::optional<models::Tag>> openTagCreateDialog(QWidget *screen,
                                                            toolkit::state::Container &container);
QCoro::Task<> openTagEditDialog(QWidget *screen, toolkit::state::Container &container, models::Tag tag);
// True when the tag was deleted; the 6 s Undo gives a new tag of its name and colour back to
// every item it was taken from.
QCoro::Task<bool> deleteTagWithConfirmation(QWidget *screen, toolkit::state::Container &container,
                                            models::Tag tag);
// A tag of the typed name, without colour, for an item's picker; none when it failed, which is
// reported while `stillShown` holds. A create the offline queue took gives its local tag.
QCoro::Task<std::optional<models::Tag>> createTagFromDetail(std::function<bool()> stillShown,
                                                            toolkit::state::Container &container, QString name);
// True when a merge happened.
QCoro::Task<bool> openMergeTagDialog(QWidget *screen, toolkit::state::Container &container,
                                     models::Tag source);

} // namespace tags
