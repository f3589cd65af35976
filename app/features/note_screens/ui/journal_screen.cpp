/*
 * Lists the daily notes under month and day headings and opens the entry of a tapped or chosen
 * day. Provider changes only schedule a build; rebuild() then reads the days, has journalItems()
 * turn them into list items and updates the header. A tapped card goes through openEntry(), while
 * the date jump and the write button share openDailyNoteFor(), which fetches the note first unless
 * the panel can show today's directly. These two run as coroutines that may outlast the screen, so
 * they check a lifetime guard after waiting before they touch it.
 */
#include "app/features/note_screens/ui/journal_screen.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/schedule/ui/date_dialog.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/features/note_screens/ui/note_list_body.h"
#include "app/features/notes/notes_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/today.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace notes {

namespace {

using task_lists::HeaderInfo;
using task_lists::ListItem;
using task_lists::RowList;
using task_lists::RowOptions;
using toolkit::time::LocalDate;

const QString kJournalEmptySlot = QStringLiteral("journal:empty");

} // namespace

QString journalCountLabel(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("No entries yet");
    if (count == 1)
        return QStringLiteral("1 entry");
    return QString::number(count) + QStringLiteral(" entries");
}

QList<ListItem> journalItems(const QList<JournalDay> &days, const LocalDate &today, bool selecting,
                             const QSet<QString> &selected)
{
    QList<ListItem> items;
    if (days.isEmpty()) {
        // The empty journal is this single item. Its key is the one the constructor gives to
        // setSlotWidget(), which ties it to the "No entries yet" view.
        items.append(ListItem::slot(kJournalEmptySlot, true));
        return items;
    }
    // All rows share this one list of ids, in the order shown across every day. It is filled
    // before the first row is made and then passed on as const, so no row sees a partial list or
    // changes it for the others.
    auto list = std::make_shared<RowList>();
    list->listKey = kJournalListKey;
    for (const JournalDay &day : days)
        for (const Note &n : day.entries)
            list->ids << n.id;
    std::shared_ptr<const RowList> shared = list;
    int position = 0;
    for (qsizetype g = 0; g < days.size(); ++g) {
        const LocalDate &day = days[g].day;
        // Each day is compared only with the one before it, so days of a month must stand together
        // in `days`; otherwise the month's heading and key would appear twice. The year is
        // compared too: March 2024 straight after March 2025 still gets its own heading.
        if (g == 0 || day.year() != days[g - 1].day.year() || day.month() != days[g - 1].day.month()) {
            HeaderInfo month;
            month.title = journalMonthLabel(day).toUpper();
            month.topSpace = g == 0 ? 4 : 20;
            items.append(ListItem::headerItem(QStringLiteral("month:") + day.toKey().left(7), month));
        }
        HeaderInfo heading;
        heading.title = journalDayLabel(day, today);
        items.append(ListItem::headerItem(QStringLiteral("day:") + day.toKey(), heading));
        for (const Note &n : days[g].entries) {
            RowOptions options;
            options.previewOnly = true;
            options.showLocation = false;
            options.list = shared;
            options.selectionMode = selecting;
            options.selected = selected.contains(n.id);
            // 25 ms a place across the whole journal, the eleventh and later all at 250 ms.
            options.position = position++;
            items.append(ListItem::noteRow(n, options));
        }
    }
    items.append(ListItem::space(QStringLiteral("space:end"), 80));
    return items;
}

JournalScreen::JournalScreen(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("journalScreen"));
    structure::PageBodyFrame *frame = noteScreenFrame(container, this);
    QVBoxLayout *layout = noteScreenColumn(frame);
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    m_jump = new controls::GlyphButton(char32_t(0xF5FF), 18,
                                       QStringLiteral("Jump to a date"), [this] {
                                           toolkit::async::runDetached(jumpToDate(), QStringLiteral("[Journal] jump"));
                                       });
    m_jump->setObjectName(QStringLiteral("journalJump"));
    m_jump->setBox({.padding = 8, .minimumSide = 36, .radius = 18});
    row->addWidget(m_jump);
    m_spinner = new loading::LoadingSpinner(18);
    // The same 36 px as the button's minimum side, so the header keeps its place when setBusy()
    // swaps the two.
    m_spinner->setFixedSize(36, 36);
    m_spinner->hide();
    row->addWidget(m_spinner);
    task_lists::ListPageHeader::Inputs header;
    header.title = QStringLiteral("Journal");
    // Stands until the first rebuild() that gets past syncState() sets the real count.
    header.subtitle = journalCountLabel(0);
    header.actions = actions;
    m_header = new task_lists::ListPageHeader(container, header);
    layout->addWidget(m_header);

    m_body = new NoteListBody(container, kJournalListKey, QStringLiteral("journal"), QStringLiteral("journalList"));
    layout->addWidget(m_body, 1);
    m_list = m_body->list();
    frame->setPageScroll(m_list);

    logo::EmptyStateOptions empty;
    empty.icon = char32_t(0xF5FF);
    empty.title = QStringLiteral("No entries yet");
    empty.subtitle = QStringLiteral("Your daily notes gather here, newest day first.");
    auto *write = new QPushButton(QStringLiteral("Write today's entry"));
    write->setObjectName(QStringLiteral("writeTodaysEntry"));
    theme::setButtonVariant(write, theme::ButtonVariant::text);
    structure::followAppColor(write, char32_t(0xEF11), 16, &theme::AppColors::accent);
    connect(write, &QPushButton::clicked, this, [this] {
        toolkit::async::runDetached(openDailyNoteFor(toolkit::time::todayLocalDate()),
                                    QStringLiteral("[Journal] write today's entry"));
    });
    empty.action = write;
    m_list->setSlotWidget(kJournalEmptySlot, new logo::EmptyStateView(empty));
    // Starts from the body's own hooks and changes three of them, so the others stay in force when
    // the whole set is handed to the list.
    task_lists::TaskListHooks hooks = m_body->hooks();
    hooks.openNote = [this](const models::Note &note) { openEntry(note); };
    // The journal is in day order: its cards neither swipe nor move.
    hooks.noteSwiped = nullptr;
    hooks.dropNote = nullptr;
    m_list->setHooks(std::move(hooks));

    // Set before the watches, since they ask for a build as soon as they begin listening.
    m_body->setRebuild([this] { rebuild(); });
    auto again = [this](const auto &) { m_body->scheduleRebuild(); };
    m_watch.on(notesProvider, again);
    m_watch.on(journalDaysProvider, again);
    m_watch.on(tasks::listSelectionProvider, again);
    m_watch.on(task_lists::knownAreasProvider, again);
    m_watch.on(task_lists::knownNoteTagsProvider, again);
    // Each watch asked for a build as it began listening: that one build runs now.
    m_body->flushRebuild();
}

JournalScreen::~JournalScreen() = default;

QWidget *JournalScreen::jumpButton() const
{
    return m_jump;
}

task_lists::TaskListView *JournalScreen::list() const
{
    return m_list;
}

QString JournalScreen::bodyState() const
{
    return m_body->state();
}

void JournalScreen::flushRebuild()
{
    m_body->flushRebuild();
}

void JournalScreen::rebuild()
{
    // On false the items, the subtitle and the selection are left as they were.
    if (!m_body->syncState())
        return;
    const QList<JournalDay> days = m_container.read(journalDaysProvider);
    // An empty optional means no selection is under way; an empty set means selecting with nothing
    // chosen yet. has_value() carries that difference into the rows and the header.
    const std::optional<QSet<QString>> selected = m_body->selectedIds();
    QStringList ids;
    for (const JournalDay &day : days)
        for (const Note &n : day.entries)
            ids << n.id;
    m_body->beginItems(ids);
    m_list->setItems(journalItems(days, toolkit::time::todayLocalDate(), selected.has_value(),
                                  selected.value_or(QSet<QString>())));
    // Counts entries, not days: one day with two notes and another with one read "3 entries".
    m_header->setSubtitle(journalCountLabel(ids.size()));
    m_body->syncSelection(m_header, selected.has_value());
}

void JournalScreen::openEntry(const models::Note &entry)
{
    if (!panels::canShowDetailPanel(m_container)) {
        task_lists::openRoute(m_container, QStringLiteral("/notes/") + entry.id);
        return;
    }
    // Reached only when the panel can show. Today's entry opens there as the daily note, the same
    // view the write button gives, and other days open by their id.
    if (entry.dailyNoteDate == toolkit::time::todayLocalDate()) {
        panels::openDailyNoteInDetailPanel(m_container);
        return;
    }
    panels::openNoteInDetailPanel(m_container, entry.id);
}

void JournalScreen::setBusy(bool busy)
{
    // The flag is what refuses a second request in openDailyNoteFor(). Hiding the jump button is
    // not enough, as the write button in the empty journal calls it too.
    m_busy = busy;
    m_jump->setVisible(!busy);
    m_spinner->setVisible(busy);
}

QCoro::Task<> JournalScreen::jumpToDate()
{
    // Taken before the wait, because the screen can be destroyed while the date dialog is open.
    const auto guard = m_lifetime.guard();
    const LocalDate today = toolkit::time::todayLocalDate();
    // Days from 1 January 2000 up to today can be picked, with today given as the starting day, so
    // the jump does not ask for a future entry.
    QCoro::Task<std::optional<LocalDate>> picking = schedule::pickDate(this, LocalDate(2000, 1, 1), today, today);
    const std::optional<LocalDate> picked = co_await std::move(picking);
    // Ends here if the screen is gone or the dialog gave no date.
    if (!guard || !picked)
        co_return;
    co_await openDailyNoteFor(*picked);
}

QCoro::Task<> JournalScreen::openDailyNoteFor(LocalDate day)
{
    if (m_busy)
        co_return;
    // Held in the coroutine's own frame, so the steps after a wait reach the container without
    // reading a member of the screen.
    toolkit::state::Container *container = &m_container;
    const bool panel = panels::canShowDetailPanel(m_container);
    // Today's note needs no fetch when the panel can show it, so this path returns before the busy
    // state is set.
    if (day == toolkit::time::todayLocalDate() && panel) {
        panels::openDailyNoteInDetailPanel(m_container);
        co_return;
    }
    const auto guard = m_lifetime.guard();
    setBusy(true);
    try {
        QCoro::Task<models::Note> fetching = container->read(repositories::noteRepositoryProvider)
                                                 ->getDailyNote(QDate(day.year(), day.month(), day.day()), true);
        const models::Note note = co_await std::move(fetching);
        if (!guard)
            co_return;
        // A new entry joins the journal.
        QCoro::Task<bool> refreshing = container->notifier(notesProvider).refreshSilently();
        (void)co_await std::move(refreshing);
        if (!guard)
            co_return;
        // Asked again instead of using `panel`, since the window may have been resized during the
        // two waits.
        if (panels::canShowDetailPanel(*container))
            panels::openNoteInDetailPanel(*container, note.id);
        else
            task_lists::openRoute(*container, QStringLiteral("/notes/") + note.id);
    } catch (...) {
        // The handler ends every exception here, so the busy state is also cleared after a
        // failure. With the screen gone, no error is shown.
        if (guard)
            feedback::showOperationError(*container, std::current_exception());
    }
    // Returns that skip this line after the busy state was set happen only when the screen no
    // longer exists, so a living screen always gets its jump button back.
    if (guard)
        setBusy(false);
}

} // namespace notes
