#pragma once
// The sidebar's search button: a bordered row of the search glyph, "Search…" and a key cap of the
// shortcut ("Ctrl+K", "⌘K" on macOS); hovering shows only as the stronger border. A tap opens the
// command palette.

#include "app/components/interaction/ui/pressable.h"

namespace sidebar {

class SidebarSearchButton final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;

    explicit SidebarSearchButton(std::function<void()> onTap, QWidget *parent = nullptr);

    // "⌘K" on macOS, else "Ctrl+K".
    [[nodiscard]] static QString shortcutText(bool macOS);

    QSize sizeHint() const override { return {244, kHeight}; }

protected:
    void paintBackground(QPainter &painter) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace sidebar
