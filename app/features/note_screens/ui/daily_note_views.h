#pragma once
// Where today's daily note shows outside the editor: the "Today's note" card of the Today view
// (compact below 600 px, where it folds away and remembers it) and the "Daily note" entry at the
// top of the notes list. Both show nothing while daily notes are off.

#include "app/components/interaction/ui/pressable.h"
#include "toolkit/state/watch.h"

namespace controls {
class GlyphButton;
}
namespace theme {
class TextLabel;
}

namespace notes {

class DailyNoteCard final : public interaction::Pressable {
    Q_OBJECT
public:
    DailyNoteCard(toolkit::state::Container &container, bool compact, QWidget *parent = nullptr);

    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }
    [[nodiscard]] controls::GlyphButton *collapseButton() const { return m_collapse; }
    [[nodiscard]] QString bodyText() const;
    [[nodiscard]] QString lastEditedText() const;

protected:
    void paintBackground(QPainter &painter) override;

private:
    void rebuild();

    toolkit::state::Container &m_container;
    bool m_compact;
    bool m_collapsed = false;
    QWidget *m_content;
    theme::TextLabel *m_edited;
    theme::TextLabel *m_body;
    controls::GlyphButton *m_collapse = nullptr;
    toolkit::state::Watch m_watch; // last
};

class DailyNoteEntry final : public interaction::Pressable {
    Q_OBJECT
public:
    explicit DailyNoteEntry(toolkit::state::Container &container, QWidget *parent = nullptr);

    // "content", "empty", "loading" or "failed".
    [[nodiscard]] QString noteState() const { return m_state; }

protected:
    void paintBackground(QPainter &painter) override;

private:
    void rebuild();

    toolkit::state::Container &m_container;
    QString m_state;
    QWidget *m_dot;
    QWidget *m_chevron;
    QWidget *m_skeleton;
    toolkit::state::Watch m_watch; // last
};

// Puts the card into the Today view's slot.
void registerDailyNoteCard();

} // namespace notes
