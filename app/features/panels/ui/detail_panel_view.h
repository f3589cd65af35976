#pragma once
// The detail panel's content: a header (back control for a task or a note, the kind's icon and
// title, "Open full view" and the collapse control), a divider, and the view of the current
// content. Another item cross-fades in over 200 ms, the two stacked from the top; the same item
// keeps its view and its state. The view being replaced saves its pending edits first.

#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/ui/detail_content_view.h"
#include "toolkit/state/state.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace interaction {
class Pressable;
}
namespace theme {
class TextLabel;
}
namespace feedback {
class GlyphView;
}

namespace panels {

class DetailPanelView final : public QWidget {
public:
    explicit DetailPanelView(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~DetailPanelView() override;

    [[nodiscard]] const DetailPanelContent &content() const { return m_content; }
    [[nodiscard]] DetailContentView *currentView() const { return m_view; }
    [[nodiscard]] bool isFading() const;

    [[nodiscard]] interaction::Pressable *backButton() const { return m_back; }
    [[nodiscard]] theme::TextLabel *backLabel() const { return m_backLabel; }
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] interaction::Pressable *openFullViewButton() const { return m_openFull; }
    [[nodiscard]] interaction::Pressable *collapseButton() const { return m_collapse; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showContent(const DetailPanelContent &content);
    void syncHeader();
    void placeBody();
    void openFullView();

    toolkit::state::Container &m_container;
    DetailPanelContent m_content;
    QString m_location;
    QWidget *m_header = nullptr;
    interaction::Pressable *m_back = nullptr;
    theme::TextLabel *m_backLabel = nullptr;
    feedback::GlyphView *m_kindGlyph = nullptr;
    theme::TextLabel *m_title = nullptr;
    interaction::Pressable *m_openFull = nullptr;
    interaction::Pressable *m_collapse = nullptr;
    QWidget *m_body = nullptr;
    QPointer<DetailContentView> m_view;
    // The replaced view as it looked, fading out above the new one.
    QWidget *m_leaving = nullptr;
    QVariantAnimation *m_fade = nullptr;
    bool m_built = false;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace panels
