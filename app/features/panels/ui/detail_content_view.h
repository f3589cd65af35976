#pragma once
// What the detail panel shows for each kind of content. The task detail and the note views
// register their builders here; until they do, each kind shows a card saying what it will hold.
// A view that edits saves what it has not saved yet when the panel replaces it.

#include "app/features/panels/state/detail_panel_content.h"

#include <QWidget>

#include <functional>

namespace panels {

class DetailContentView : public QWidget {
public:
    using QWidget::QWidget;

    // Called before the view is replaced (another item, or back to today's note after a route
    // change): edits waiting for a debounced save are saved at once.
    virtual void flushPendingEdits() {}
    // The page "Open full view" goes to when the content alone does not name it (today's note);
    // empty: none.
    [[nodiscard]] virtual QString fullViewRoute() const { return {}; }
};

using DetailContentBuilder =
    std::function<DetailContentView *(toolkit::state::Container &container, const DetailPanelContent &content)>;

// Replaces the builder of a kind for the rest of the run; an empty builder restores the card.
void setDetailContentBuilder(DetailPanelKind kind, DetailContentBuilder builder);
[[nodiscard]] DetailContentView *buildDetailContent(toolkit::state::Container &container,
                                                    const DetailPanelContent &content);

// The icon of a kind, in the panel's header and on its card.
[[nodiscard]] char32_t detailKindGlyph(DetailPanelKind kind);

// The card a kind shows until its view is built.
class DetailPlaceholderCard final : public DetailContentView {
public:
    explicit DetailPlaceholderCard(DetailPanelKind kind, QWidget *parent = nullptr);

    [[nodiscard]] DetailPanelKind kind() const { return m_kind; }
    [[nodiscard]] static QString titleOf(DetailPanelKind kind);
    [[nodiscard]] static QString messageOf(DetailPanelKind kind);

private:
    DetailPanelKind m_kind;
};

} // namespace panels
