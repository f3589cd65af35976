#pragma once
// What the quick-add title's "!" list does: which priority is highlighted (the typed query
// narrows it), the arrow keys (with wrap-around) and Enter, written into the title field's
// KeyboardNavigationHook. The card that shows the rows is the task views'; handing it the row
// list lets the highlight show there and be centred after each move.

#include "app/components/pickers/state/picker_navigation.h"
#include "app/components/pickers/state/priority_suggestions.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace pickers {

class PickerRowList;

class PrioritySuggestionList final : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        QString query; // the text after "!"
        std::function<void(models::TaskPriority)> onSelected;
        KeyboardNavigationHookPtr hook;
    };

    explicit PrioritySuggestionList(Inputs inputs, QObject *parent = nullptr);

    // A different query highlights by it; a different hook gets the keys.
    void setInputs(Inputs inputs);
    // The card's rows: they show the highlight and are centred after a move.
    void setList(PickerRowList *list);

    [[nodiscard]] int highlightedIndex() const { return m_highlighted; }
    void moveHighlight(int delta);
    // The list does not close itself: the title field applies the choice and closes the card.
    void chooseHighlighted();

signals:
    void highlightChanged(int row);

private:
    void attachKeys();
    void setHighlighted(int row, bool centre);

    Inputs m_inputs;
    int m_highlighted = 0;
    QPointer<PickerRowList> m_list;
};

} // namespace pickers
