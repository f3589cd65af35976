#pragma once
// The two suggestion cards of the quick-add title that no other feature shows: "@" (the items
// the mention search found) and "!" (the priorities). Like the tag, place and section cards
// they never take the focus and get their keys through the field's KeyboardNavigationHook.

#include "app/components/pickers/ui/mention_card.h"
#include "app/components/pickers/ui/priority_suggestion_list.h"
#include "app/models/search.h"

#include <functional>

namespace quick_add {
class MentionSearch;
}

namespace quick_add_ui {

// Rows follow the search (its selection is the highlight, moved without wrapping); a choice
// goes to `onSelected`.
class MentionSuggestionList final : public pickers::MentionCard {
    Q_OBJECT
public:
    MentionSuggestionList(quick_add::MentionSearch &search,
                          std::function<void(const models::SearchResult &)> onSelected,
                          pickers::KeyboardNavigationHookPtr hook, QWidget *parent = nullptr);

    // Shows what the search holds now.
    void refresh();
    // At least 120 px of card, so that a short list or its loading lines do not flicker the size.
    QSize sizeHint() const override;

protected:
    [[nodiscard]] int mentionRowCount() const override;
    void chooseRow(int row) override;

private:
    void paintRow(QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) const;

    quick_add::MentionSearch &m_search;
    std::function<void(const models::SearchResult &)> m_onSelected;
};

// The "!" card: the rows of the priority list, whose highlight and keys it follows.
class PrioritySuggestionCard final : public pickers::MentionCard {
    Q_OBJECT
public:
    explicit PrioritySuggestionCard(pickers::PrioritySuggestionList::Inputs inputs, QWidget *parent = nullptr);

    void setQuery(const QString &query);
    [[nodiscard]] pickers::PrioritySuggestionList &suggestions() { return *m_suggestions; }

protected:
    [[nodiscard]] int mentionRowCount() const override;
    void chooseRow(int row) override;

private:
    void paintRow(QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) const;

    pickers::PrioritySuggestionList::Inputs m_inputs;
    pickers::PrioritySuggestionList *m_suggestions;
};

} // namespace quick_add_ui
