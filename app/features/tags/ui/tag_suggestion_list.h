#pragma once
// The "Add tag" card of the quick-add title's "#" trigger: the tags matching the text typed
// after it (at most eight) and a row that creates a tag of that name. It follows the tag list,
// never takes the focus and gets its keys through the host's KeyboardNavigationHook (see
// app/components/pickers/ui/mention_card.h for the host's side).

#include "app/components/pickers/state/picker_navigation.h"
#include "app/components/pickers/ui/mention_card.h"
#include "app/features/tags/state/tag_suggestions.h"
#include "toolkit/state/watch.h"

#include <functional>

namespace tags {

class TagSuggestionList final : public pickers::MentionCard {
    Q_OBJECT
public:
    struct Inputs {
        QString query; // the text after "#"
        std::function<void(const models::Tag &)> onSelected;
        // The create row hands on the query exactly as typed.
        std::function<void(const QString &)> onCreate;
        pickers::KeyboardNavigationHookPtr hook;
    };

    TagSuggestionList(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~TagSuggestionList() override;

    void setInputs(Inputs inputs);

    [[nodiscard]] const QList<TagRow> &rows() const { return m_rows; }

protected:
    [[nodiscard]] int mentionRowCount() const override { return int(m_rows.size()); }
    void chooseRow(int row) override;

private:
    void rebuild();
    void paintRow(QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) const;

    Inputs m_inputs;
    toolkit::state::AsyncValue<QList<models::Tag>> m_tags =
        toolkit::state::AsyncValue<QList<models::Tag>>::loading();
    QList<TagRow> m_rows;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace tags
