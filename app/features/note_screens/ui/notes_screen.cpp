/*
 * Turns the filtered, sorted notes into one flat list of rows and keeps it in step with the state
 * behind it. The constructor builds header and body, hangs the fixed widgets into the list under
 * slot keys, then starts the watches. A change in a watched unit asks the body for a build, which
 * comes back as rebuild(): it reads the units afresh, has notesScreenItems() lay out the rows, and
 * brings header and selection into line. The coroutines that use the screen after waiting for a
 * dialog check its lifetime first.
 */
#include "app/features/note_screens/ui/notes_screen.h"

#include "app/components/add_buttons/state/composer_preset.h"
#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/filters/filters_module.h"
#include "app/features/note_screens/ui/daily_note_views.h"
#include "app/features/note_screens/ui/note_list_body.h"
#include "app/features/note_screens/ui/notes_filter_bar.h"
#include "app/features/notes/notes_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/settings/settings_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace notes {

namespace {

using task_lists::HeaderInfo;
using task_lists::ListItem;
using task_lists::RowList;
using task_lists::RowOptions;

// The slot keys tie two places together: notesScreenItems() puts a row with the key into the list,
// and the screen hangs the widget under the same key. The filter, daily and add widgets are set
// once in the constructor; the one for the empty state comes and goes in rebuild().
const QString kFiltersSlot = QStringLiteral("notes:filters");
const QString kDailySlot = QStringLiteral("notes:daily");
const QString kAddSlot = QStringLiteral("notes:add");
const QString kEmptySlot = QStringLiteral("notes:empty");
constexpr int kEntranceStepMs = 50;

// The notes are moved into their rows.
void section(QList<ListItem> &items, QList<models::Note> notes, int offset, const NotesScreenInputs &in)
{
    // One RowList is shared by the section's rows. Its ids are gathered in a loop of their own
    // because the next loop moves the notes away one by one.
    auto list = std::make_shared<RowList>();
    list->listKey = kNotesViewKey;
    for (const models::Note &n : notes)
        list->ids << n.id;
    std::shared_ptr<const RowList> shared = list;
    // The cards carry the reorder gaps: one above each, one more below the last.
    const bool gaps = !in.selecting;
    for (int i = 0; i < notes.size(); ++i) {
        RowOptions options;
        options.reorderable = !in.selecting;
        options.list = shared;
        options.selectionMode = in.selecting;
        options.selected = in.selected.contains(notes[i].id);
        // Position runs on across the sections, and the entrance delay with it: after 2 pinned
        // notes the first unpinned one has position 2 and starts 2 * 50 = 100 ms in.
        options.position = offset + i;
        options.entranceDelayMs = (offset + i) * kEntranceStepMs;
        // The id was read for `selected` above, before this move empties the note. The reference
        // holds only until the next row is added, so it is used within this turn alone.
        ListItem &row = items.emplace_back(ListItem::noteRow(std::move(notes[i]), std::move(options)));
        // Unlike the position, the gap index starts at 0 in each section. Three notes give gaps
        // above rows 0, 1 and 2, and the last row adds the one below.
        row.gapIndex = i;
        row.gapAbove = gaps;
        row.gapBelow = gaps && i + 1 == notes.size();
    }
}

} // namespace

QList<ListItem> notesScreenItems(NotesScreenInputs in)
{
    QList<ListItem> items;
    // The 12 leaves room for the rows that are not notes: at most seven, namely two spaces, three
    // slots and two headings.
    items.reserve(in.pinned.size() + in.unpinned.size() + 12);
    items.append(ListItem::slot(kFiltersSlot));
    items.append(ListItem::space(QStringLiteral("space:filters"), 8));
    if (in.dailyEntry)
        items.append(ListItem::slot(kDailySlot));
    items.append(ListItem::slot(kAddSlot));
    // Counted before section() takes the list away, since the second heading and the offset of the
    // unpinned rows still need the number.
    const int pinned = int(in.pinned.size());
    if (pinned == 0 && in.unpinned.isEmpty()) {
        items.append(ListItem::slot(kEmptySlot, true));
    } else {
        if (pinned > 0) {
            HeaderInfo info;
            info.title = QStringLiteral("Pinned");
            items.append(ListItem::headerItem(QStringLiteral("header:pinned"), info));
            // The exchange leaves an empty list in `in`, which goes along in the same call;
            // section() reads just the selection from it.
            section(items, std::exchange(in.pinned, {}), 0, in);
        }
        if (!in.unpinned.isEmpty()) {
            // The "Notes" heading serves to part the two sections, so without pinned notes the
            // rows follow "Add note" directly.
            if (pinned > 0) {
                HeaderInfo info;
                info.title = QStringLiteral("Notes");
                info.topSpace = 8;
                items.append(ListItem::headerItem(QStringLiteral("header:notes"), info));
            }
            section(items, std::exchange(in.unpinned, {}), pinned, in);
        }
    }
    items.append(ListItem::space(QStringLiteral("space:end"), 80));
    return items;
}

NotesScreen::NotesScreen(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("notesScreen"));
    structure::PageBodyFrame *frame = noteScreenFrame(container, this);
    QVBoxLayout *layout = noteScreenColumn(frame);
    // Callbacks that need nothing but the container capture this pointer and not the screen.
    toolkit::state::Container *held = &container;

    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *save = new QPushButton(QStringLiteral("Save as filter"));
    save->setObjectName(QStringLiteral("saveNotesFilter"));
    theme::setButtonVariant(save, theme::ButtonVariant::text);
    structure::followAppColor(save, char32_t(0xE27A), 18, &theme::AppColors::textMuted);
    // The filter is read at the click, not when the button is made, so the editor begins from the
    // one in force then.
    connect(save, &QPushButton::clicked, this, [this] {
        toolkit::async::runDetached(filterThroughEditor(m_container.read(noteFilterProvider)),
                                    QStringLiteral("[NotesScreen] save as filter"));
    });
    m_saveFilter = save;
    row->addWidget(save);
    // The callback given here stays with the menu for good: syncHeader() takes it back out of the
    // menu's inputs each time it sets new ones.
    auto *sort = menus::makeNoteSortMenu(container.read(task_views::noteSortForViewProvider(kNotesViewKey)),
                                         [held](models::NoteSortOption option) {
                                             interaction::haptics::selectionClick();
                                             toolkit::async::runDetached(setNoteSort(*held, kNotesViewKey, option),
                                                                         QStringLiteral("[NotesScreen] sort"));
                                         });
    sort->setObjectName(QStringLiteral("noteSortMenu"));
    m_sort = sort;
    row->addWidget(sort);
    task_lists::ListPageHeader::Inputs header;
    header.title = QStringLiteral("Notes");
    // Stands until the first build that gets as far as syncHeader(), which puts the real count in.
    header.subtitle = QStringLiteral("0 notes");
    header.actions = actions;
    m_header = new task_lists::ListPageHeader(container, header);
    layout->addWidget(m_header);

    m_body = new NoteListBody(container, kNotesViewKey, QStringLiteral("Notes"), QStringLiteral("notesList"));
    layout->addWidget(m_body, 1);
    m_list = m_body->list();
    frame->setPageScroll(m_list);
    m_filters = new NotesFilterBar(
        container,
        [this] {
            toolkit::async::runDetached(filterThroughEditor(std::nullopt), QStringLiteral("[NotesScreen] filters"));
        },
        m_list->viewport());
    m_list->setSlotWidget(kFiltersSlot, m_filters);
    m_list->setSlotWidget(kAddSlot, new add_buttons::AddNoteButton(container, std::nullopt, m_list->viewport(),
                                                                   [held](const models::Note &note) {
                                                                       panels::openNote(*held, note.id);
                                                                   }));
    m_list->setSlotWidget(kDailySlot, new DailyNoteEntry(container, m_list->viewport()));
    // Starts from the body's own hooks and replaces two of them, so the others stay in force.
    task_lists::TaskListHooks hooks = m_body->hooks();
    hooks.openNote = [held](const models::Note &note) { panels::openNote(*held, note.id); };
    hooks.moveBy = [this, held](const ListItem &item, int delta) { task_lists::moveNoteBy(m_list, *held, item, delta); };
    m_list->setHooks(std::move(hooks));

    // Has to come before the watches, which ask for a build as soon as they listen.
    m_body->setRebuild([this] { rebuild(); });
    // The units hold values of different types, hence the generic parameter. The value itself is
    // ignored, as rebuild() reads what it needs.
    auto again = [this](const auto &) { m_body->scheduleRebuild(); };
    // rebuild() merely reads its units. One that it newly reads needs a watch here as well, or a
    // change in it would not redraw the list.
    m_watch.on(notesProvider, again);
    m_watch.on(noteFilterProvider, again);
    m_watch.on(filteredPinnedNotesProvider, again);
    m_watch.on(filteredUnpinnedNotesProvider, again);
    m_watch.on(task_views::noteSortForViewProvider(kNotesViewKey), again);
    m_watch.on(tasks::listSelectionProvider, again);
    m_watch.on(task_lists::knownAreasProvider, again);
    m_watch.on(task_lists::knownNoteTagsProvider, again);
    m_watch.on(settings::dailyNoteEnabledProvider, again);
    // Each watch asked for a build as it began listening: that one build runs now.
    m_body->flushRebuild();
}

NotesScreen::~NotesScreen() = default;

task_lists::TaskListView *NotesScreen::list() const
{
    return m_list;
}

task_actions::SelectionActionBar *NotesScreen::selectionBar() const
{
    return m_body->selectionBar();
}

QString NotesScreen::bodyState() const
{
    return m_body->state();
}

void NotesScreen::flushRebuild()
{
    m_body->flushRebuild();
}

QCoro::Task<> NotesScreen::createFromEmptyState()
{
    // Taken before the wait, because the screen may be destroyed while the composer is open.
    const toolkit::async::Lifetime::Guard guard = m_lifetime.guard();
    QCoro::Task<std::optional<models::Note>> composing =
        add_buttons::showComposer(this, m_container, add_buttons::addNotePreset(std::nullopt));
    const std::optional<models::Note> note = co_await std::move(composing);
    // The guard is tested first, so isVisible() is not called on a destroyed screen. A composer
    // closed without a note, or a screen hidden meanwhile, opens no page.
    if (!guard || !note || !isVisible())
        co_return;
    task_lists::openRoute(m_container, QStringLiteral("/notes/") + note->id);
}

QCoro::Task<> NotesScreen::refresh()
{
    // The outcome is not needed here: a changed list arrives through the watch on notesProvider.
    QCoro::Task<bool> refreshing = m_container.notifier(notesProvider).refreshSilently();
    (void)co_await std::move(refreshing);
}

QCoro::Task<> NotesScreen::filterThroughEditor(std::optional<NotesFilter> from)
{
    const auto guard = m_lifetime.guard();
    toolkit::state::Container &container = m_container;
    QCoro::Task<std::optional<filters::FilterEditorResult>> editing =
        from ? filters::showNewFilterEditorFrom(this, container, criteriaForNotesFilter(*from))
             : filters::showFilterEditor(this, container, std::nullopt);
    const std::optional<filters::FilterEditorResult> result = co_await std::move(editing);
    // No result means the editor was closed without one, and the current filter stays as it is.
    if (!guard || !result)
        co_return;
    NotesFilter custom;
    custom.type = models::NoteFilterType::custom;
    custom.criteria = filters::criteriaOf(*result);
    QCoro::Task<bool> setting = setNoteFilter(container, std::move(custom));
    (void)co_await std::move(setting);
}

void NotesScreen::syncHeader(int total, const NotesFilter &filter)
{
    m_header->setSubtitle(task_lists::formatCount(total, QStringLiteral("note")));
    // With the "all" filter there are no conditions to save.
    m_saveFilter->setVisible(filter.type != models::NoteFilterType::all);
    // The member is a plain QWidget; the cast relies on the constructor having put the note sort
    // menu there.
    auto *sort = static_cast<menus::NoteSortMenu *>(m_sort);
    sort->setInputs(menus::noteSortMenuInputs(m_container.read(task_views::noteSortForViewProvider(kNotesViewKey)),
                                              sort->inputs().onChange));
}

void NotesScreen::rebuild()
{
    // A false from syncState() ends the build here, and the items, the header's count and its
    // selection stay as last set.
    if (!m_body->syncState())
        return;
    const NotesFilter filter = m_container.read(noteFilterProvider);
    const models::NoteSortOption sort = m_container.read(task_views::noteSortForViewProvider(kNotesViewKey));
    NotesScreenInputs in;
    in.dailyEntry = m_container.read(settings::dailyNoteEnabledProvider);
    in.pinned = task_views::sortNotesBy(m_container.read(filteredPinnedNotesProvider), sort);
    in.unpinned = task_views::sortNotesBy(m_container.read(filteredUnpinnedNotesProvider), sort);
    // No set means not selecting, while an empty set means selecting with nothing chosen yet. The
    // two must stay apart, since selecting removes the gaps.
    const std::optional<QSet<QString>> selected = m_body->selectedIds();
    in.selecting = selected.has_value();
    in.selected = selected.value_or(QSet<QString>());
    // The ids stand in the order shown, pinned first, and their number is also the header's count:
    // 2 pinned and 3 others give 5. They are gathered before the notes are moved into the rows.
    QStringList ids;
    for (const models::Note &n : in.pinned)
        ids << n.id;
    for (const models::Note &n : in.unpinned)
        ids << n.id;
    m_body->beginItems(ids);
    if (in.pinned.isEmpty() && in.unpinned.isEmpty()) {
        // The empty state depends on the filter, so the widget is kept through further builds
        // under the same filter and made anew when the filter differs or the slot holds none.
        if (!m_emptyFor || !(*m_emptyFor == filter) || !m_list->slotWidget(kEmptySlot)) {
            m_list->setSlotWidget(kEmptySlot, makeNotesEmptyState(m_container, filter, [this] {
                                      toolkit::async::runDetached(createFromEmptyState(),
                                                                  QStringLiteral("[NotesScreen] create note"));
                                  }));
            m_emptyFor = filter;
        }
    } else if (m_list->slotWidget(kEmptySlot)) {
        // Once notes are back the widget goes, and the remembered filter with it, so the next
        // empty list gets a fresh one.
        m_list->setSlotWidget(kEmptySlot, nullptr);
        m_emptyFor.reset();
    }
    // Copied out because the next line moves `in` away.
    const bool selecting = in.selecting;
    m_list->setItems(notesScreenItems(std::move(in)));
    syncHeader(int(ids.size()), filter);
    m_body->syncSelection(m_header, selecting);
}

} // namespace notes
