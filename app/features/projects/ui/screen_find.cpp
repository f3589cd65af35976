/*
 * Ties a find bar to the find state that the container keeps under the screen's key. The bar and
 * the shortcuts only change that state; the watch brings each change to stateChanged, which
 * updates the bar and calls recompute. That matches the query against the screen's index, hands
 * changed marks to the screen and publishes the number of matches back into the state. The
 * publishing causes one more round, which settles once the two counts agree.
 */
#include "app/features/projects/ui/screen_find.h"

#include "app/components/controls/ui/list_find_bar.h"

#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

namespace projects {

ScreenFind::ScreenFind(toolkit::state::Container &container, QWidget *screen, Setup setup)
    : QObject(screen), m_container(container), m_screen(screen), m_setup(std::move(setup)), m_watch(container)
{
    const QString key = m_setup.screenKey;
    toolkit::state::Container *state = &container;
    // The first three callbacks hold the container and a copy of the key, not this object; only
    // closing needs it, to empty the field and the row keys.
    m_bar = new controls::ListFindBar({
        [state, key](const QString &text) { state->notifier(inScreenFindProvider(key)).setQuery(text); },
        [state, key] { state->notifier(inScreenFindProvider(key)).next(); },
        [state, key] { state->notifier(inScreenFindProvider(key)).previous(); },
        [this] { closeFind(); },
    });
    m_bar->hide();
    // On macOS Qt maps CTRL to Command and META to Control, so both keys open the find there.
    for (const QKeySequence &sequence : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::META | Qt::Key_F)}) {
        auto *shortcut = new QShortcut(sequence, screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, this, [this] { openFind(); });
    }
    // Registered after the bar exists, because stateChanged uses it without a null check.
    m_watch.on(inScreenFindProvider(key), [this](const InScreenFindState &s) { stateChanged(s); });
}

ScreenFind::~ScreenFind() = default;

InScreenFindState ScreenFind::state() const
{
    return m_container.read(inScreenFindProvider(m_setup.screenKey));
}

void ScreenFind::openFind()
{
    m_container.notifier(inScreenFindProvider(m_setup.screenKey)).open();
    // After the frame, when the bar is laid out.
    const QPointer<controls::ListFindBar> bar = m_bar;
    QTimer::singleShot(0, this, [bar] {
        // The find may have been closed again before this runs, so a hidden bar takes no focus.
        // Opening an already open find selects the query for retyping.
        if (bar && bar->isVisible()) {
            bar->field()->setFocus(Qt::ShortcutFocusReason);
            bar->field()->selectAll();
        }
    });
}

void ScreenFind::closeFind()
{
    {
        // Keeps the clearing from being signalled as a typed, empty query; the state is changed by
        // close() alone.
        const QSignalBlocker quiet(m_bar->field());
        m_bar->field()->clear();
    }
    m_rowKeys.clear();
    m_container.notifier(inScreenFindProvider(m_setup.screenKey)).close();
}

void ScreenFind::refresh()
{
    recompute(false);
}

void ScreenFind::stateChanged(const InScreenFindState &next)
{
    const InScreenFindState previous = std::exchange(m_last, next);
    m_bar->setVisible(next.isOpen);
    // Typing already leaves the field equal to the query, and setText would then throw the cursor
    // to the end. Only a query set from elsewhere is written.
    if (next.isOpen && m_bar->field()->text() != next.query) {
        const QSignalBlocker quiet(m_bar->field());
        m_bar->field()->setText(next.query);
    }
    // The same index for the same query (only the count came back): nothing to scroll to.
    const bool scroll = next.isOpen && !findNeedle(next.query).isEmpty()
                     && !(next.currentMatchIndex == previous.currentMatchIndex && next.query == previous.query);
    recompute(scroll);
}

void ScreenFind::recompute(bool scroll)
{
    // Read afresh rather than passed in, so refresh, which has no new state at hand, shares this
    // path. When the find is closed the marks stay at their defaults, which clears the earlier
    // ones on the screen.
    const InScreenFindState now = state();
    FindMarks marks;
    qint64 count = 0;
    QStringList matching;
    if (now.isOpen && m_setup.index) {
        const FindIndex &index = m_setup.index();
        for (const QString &id : index.ids())
            m_rowKeys.insert(id);
        matching = index.matching(now.query);
        count = matching.size();
        marks.active = !findNeedle(now.query).isEmpty();
        marks.query = now.query;
        marks.matching = QSet<QString>(matching.cbegin(), matching.cend());
        marks.current = currentMatchOf(matching, now.currentMatchIndex);
        if (scroll && marks.current && m_setup.scrollTo) {
            // The position counts all rows, not just matches: with rows a, b, c, d and d as the
            // current match, it is 3.
            const qsizetype position = index.ids().indexOf(*marks.current);
            const QString id = *marks.current;
            const auto scrollTo = m_setup.scrollTo;
            QTimer::singleShot(0, this, [scrollTo, position, id] { scrollTo(position, id); });
        }
    }
    m_bar->setMatches(now.matchCount, now.currentMatchIndex);
    // The screen hears only of real changes, so a refresh with the same result costs it nothing.
    if (!(marks == m_marks)) {
        m_marks = marks;
        if (m_setup.onMarks)
            m_setup.onMarks(m_marks);
    }
    // Published after the frame, which clamps the index.
    if (now.isOpen && count != now.matchCount && !m_countPending) {
        // Several runs before the timer fires share one publication, which counts again from the
        // state of that moment. The flag is cleared first, since setMatchCount can lead back here
        // and may need a new timer.
        m_countPending = true;
        toolkit::state::Container *container = &m_container;
        const QString key = m_setup.screenKey;
        QTimer::singleShot(0, this, [this, container, key] {
            m_countPending = false;
            if (!m_screen)
                return;
            const InScreenFindState current = container->read(inScreenFindProvider(key));
            if (!current.isOpen)
                return;
            const qint64 found = m_setup.index ? m_setup.index().matching(current.query).size() : 0;
            container->notifier(inScreenFindProvider(key)).setMatchCount(found);
        });
    }
}

} // namespace projects
