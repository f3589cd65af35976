#pragma once
// The one list of mention candidates every "@" input shows (the quick-add title, the assistant's
// message field, the note editor). It only displays: the owner searches, keeps the hits, the
// loading flag and the highlighted row, moves the highlight and places the popup; a click on a
// row goes to the owner's choice callback. Like every mention card it never takes the focus.

#include "app/components/pickers/ui/mention_card.h"
#include "app/models/search.h"

#include <functional>
#include <optional>

namespace pickers {

struct MentionPopupInputs {
    QList<models::SearchResult> results;
    bool loading = false;
    int selectedIndex = 0; // beyond the list: nothing highlighted
    std::function<void(const models::SearchResult &)> onChoose;
    int maxHeight = 280;
};

// What a row shows of a hit: the alias it came by, else its name, as plain text.
[[nodiscard]] QString mentionDisplayName(const models::SearchResult &hit);
// The avatar's letter: the first grapheme after one leading "@", upper-cased; "?" when none.
[[nodiscard]] QString mentionInitial(const QString &displayName);
// The muted second line: the subtitle, or for an alias hit the item's own name and " · " with
// the subtitle when there is one; none for a single-line row.
[[nodiscard]] std::optional<QString> mentionSecondLine(const models::SearchResult &hit);

class MentionPopup final : public MentionCard {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;

    explicit MentionPopup(MentionPopupInputs inputs, QWidget *parent = nullptr);

    void setInputs(MentionPopupInputs inputs);
    [[nodiscard]] const MentionPopupInputs &inputs() const { return m_inputs; }

    // At least 120 px of card, so that a short list or its loading lines do not flicker the size.
    QSize sizeHint() const override;

protected:
    [[nodiscard]] int mentionRowCount() const override;
    void chooseRow(int row) override;

private:
    void refresh();
    void paintRow(QPainter &painter, const QRectF &rect, const PickerRowState &state) const;

    MentionPopupInputs m_inputs;
};

} // namespace pickers
