#pragma once
// The in-screen find of an area's or a project's screen: Ctrl+F (or Meta+F) opens the bar, every
// edit searches the list the screen shows, the count is published after the frame in which it
// changed, and the current match is scrolled into view. Closing clears the field and forgets the
// rows it marked. The screen says what is searched and how to reach a row; this keeps the rest.

#include "app/features/projects/state/in_screen_find.h"
#include "toolkit/state/watch.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QWidget;

namespace controls {
class ListFindBar;
}

namespace projects {

// What the body marks: the query while find is active, the matches and the current one.
struct FindMarks {
    bool active = false; // the bar is open and the trimmed query is not empty
    QString query;
    QSet<QString> matching;
    std::optional<QString> current;
    friend bool operator==(const FindMarks &, const FindMarks &) = default;
};

class ScreenFind final : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString screenKey;
        // The list searched now, in the order it is shown (built when asked, cached by the caller).
        std::function<const FindIndex &()> index;
        // The marks changed: the body repaints its rows.
        std::function<void(const FindMarks &)> onMarks;
        // Scrolls to the match at this place of the searched list; none: nothing scrolls (a board).
        std::function<void(qsizetype position, const QString &id)> scrollTo;
    };

    // The shortcuts act while the focus is inside `screen`; the bar is made here, shown while open.
    ScreenFind(toolkit::state::Container &container, QWidget *screen, Setup setup);
    ~ScreenFind() override;

    [[nodiscard]] controls::ListFindBar *bar() const { return m_bar; }
    [[nodiscard]] const FindMarks &marks() const { return m_marks; }
    [[nodiscard]] InScreenFindState state() const;
    // The rows marked since the bar opened (the row keys); empty while it is closed.
    [[nodiscard]] const QSet<QString> &rowKeys() const { return m_rowKeys; }

    void openFind();
    void closeFind();
    // The searched list changed (a reload, another tab): search it again.
    void refresh();
    void setScrollTo(std::function<void(qsizetype, const QString &)> scrollTo) { m_setup.scrollTo = std::move(scrollTo); }

private:
    void stateChanged(const InScreenFindState &state);
    void recompute(bool scroll);

    toolkit::state::Container &m_container;
    QPointer<QWidget> m_screen;
    Setup m_setup;
    controls::ListFindBar *m_bar = nullptr;
    FindMarks m_marks;
    QSet<QString> m_rowKeys;
    InScreenFindState m_last;
    bool m_countPending = false;
    toolkit::state::Watch m_watch; // last
};

} // namespace projects
