#pragma once
// The notes and tasks tabs of an item's linked-items section: which comes first, and the
// controller that reports the tab the section should remember.

#include <QStringView>

#include <array>
#include <functional>

namespace controls {

enum class ContentTab { notes, tasks };

// Notes first for a note's links, tasks first for everything else. Kinds are singular ("note")
// where records name them; the plural is taken too.
[[nodiscard]] std::array<ContentTab, 2> linkedTabOrder(QStringView itemKind);

class LinkedTabController final {
public:
    using TabChanged = std::function<void(ContentTab)>;

    // Starts at the position of `initialTab` in the order for `itemKind`.
    LinkedTabController(QStringView itemKind, ContentTab initialTab, TabChanged onTabChanged);

    [[nodiscard]] const std::array<ContentTab, 2> &order() const { return m_order; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] ContentTab currentTab() const { return m_order[std::size_t(m_index)]; }
    [[nodiscard]] bool isChanging() const { return m_changing; }

    // Moves at once and reports the new tab.
    void jumpTo(int index);
    // Moves with the tab bar's animation: reported when it ends (animationEnded), not before.
    void animateTo(int index);
    void animationEnded();

private:
    void report();

    std::array<ContentTab, 2> m_order;
    TabChanged m_onTabChanged;
    int m_index = 0;
    bool m_changing = false;
};

} // namespace controls
