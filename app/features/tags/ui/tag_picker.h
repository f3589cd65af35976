#pragma once
// The multi-choice tag picker of the "Tags" pick surface: a search field that also names a tag
// to create, every matching tag (a click toggles it) and a create row with a colour footer.
// Every change is reported at once with the whole selection; the reports are saved one after
// another in click order, and a failed save shows its toast (also after the picker closed).
// When a save fails and no later one waits, the selection goes back to the last list the
// caller saved; with later ones waiting, the last of them decides.

#include "app/components/pickers/state/picker_navigation.h"
#include "app/features/tags/state/tag_suggestions.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace overlay {
class AppSearchField;
}
namespace pickers {
class ColourSwatchRow;
class PickerRowList;
}

namespace tags {

struct TagSaveChain;

class TagPicker final : public QWidget {
    Q_OBJECT
public:
    // Saves one reported list; completes when saved, throws when the save failed.
    using SaveSelection = std::function<QCoro::Task<>(QStringList tagIds)>;

    // Makes a tag of the request; none when nothing came of it. TagMutations.createTag when not
    // given (the gallery gives its own).
    using CreateTag = std::function<QCoro::Task<std::optional<models::Tag>>(models::CreateTagRequest)>;

    struct Inputs {
        QStringList tagIds; // the item's tags now
        SaveSelection onChanged;
        CreateTag createTag = {};
    };

    TagPicker(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~TagPicker() override;

    [[nodiscard]] const QStringList &selection() const { return m_selection; }
    [[nodiscard]] const QList<TagRow> &rows() const { return m_rows; }
    [[nodiscard]] int highlightedIndex() const { return m_navigation.highlightedIndex(); }
    [[nodiscard]] bool isCreating() const { return m_creating; }
    [[nodiscard]] const std::optional<QString> &newTagColour() const { return m_newTagColour; }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    [[nodiscard]] QWidget *footer() const { return m_footer; }
    // The empty or error text shown instead of rows; empty while rows show.
    [[nodiscard]] QString bodyText() const;

    void toggleTag(const QString &tagId);
    // Creates a tag of the (normalised) text, or toggles the tag that already has that name.
    void submitQuery(const QString &text);
    void setNewTagColour(const std::optional<QString> &colour);
    void moveHighlight(int delta);
    void chooseHighlighted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend struct TagSaveChain;
    bool handleKey(QKeyEvent *event);
    void setQuery(const QString &query);
    void rebuild();
    void showBody();
    void reportSelection();
    void restoreSelection(const QStringList &accepted);
    QCoro::Task<> create(QString name);
    void choose(int row);
    void paintRow(QPainter &painter, const QRectF &rect, int row, bool highlighted, bool hovered) const;
    void setCreating(bool creating);

    toolkit::state::Container &m_container;
    CreateTag m_createTag;
    QStringList m_selection;
    QString m_query;
    std::optional<QString> m_newTagColour;
    bool m_creating = false;
    QList<TagRow> m_rows;
    pickers::PickerListNavigation m_navigation{false};
    toolkit::state::AsyncValue<QList<models::Tag>> m_tags =
        toolkit::state::AsyncValue<QList<models::Tag>>::loading();
    std::shared_ptr<TagSaveChain> m_saves;

    overlay::AppSearchField *m_search = nullptr;
    QWidget *m_body = nullptr;
    pickers::PickerRowList *m_list = nullptr;
    QLabel *m_text = nullptr;
    QWidget *m_skeleton = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_footer = nullptr;
    pickers::ColourSwatchRow *m_swatches = nullptr;
    QVariantAnimation *m_spinner = nullptr;
    qreal m_spinAngle = 0;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace tags
