#pragma once
// The suggestion card of the quick-add title that no other feature shows: "!" (the priorities).
// Like the tag, place and section cards it never takes the focus and gets its keys through the
// field's KeyboardNavigationHook. "@" shows the one mention popup (pickers::MentionPopup).

#include "app/components/pickers/ui/mention_card.h"
#include "app/components/pickers/ui/priority_suggestion_list.h"

#include <functional>

namespace quick_add_ui {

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
