#pragma once
// What a task list shows, top to bottom, as a flat list of items: section headers, day headers,
// task and note rows, reorder gaps between rows, spaces, and slots the screen fills with a real
// widget (an empty state, a notice). The painted list lays these out; the views build them from
// their units with the functions of view_content.h, so what a view shows can be checked without
// a widget.

#include "app/features/task_lists/state/row_text.h"
#include "app/models/note.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace task_lists {

enum class ItemKind { header, dayHeader, task, note, gap, space, slot };

// The list a row or a gap belongs to for selection, reordering and drops.
struct RowList {
    QString listKey;
    QStringList ids; // the list's rows in shown order
    friend bool operator==(const RowList &, const RowList &) = default;
};

struct RowOptions {
    bool completedRow = false;
    bool showLocation = true;
    bool reorderable = false; // a drag handle, Alt+Up/Down and the gaps around it
    bool draggable = false;   // dragged out (to the sidebar, another list) without reordering here
    bool selectionMode = false;
    bool selected = false;
    bool animateEntrance = true;
    bool previewOnly = false; // a note card that shows its text without a title
    int position = 0; // among the rows built so far: the entrance waits 25 ms per place, up to 10
    // A note card's own entrance delay in ms (the notes screen's 50 ms steps); none: by position.
    std::optional<int> entranceDelayMs;
    std::optional<TaskListContext> context;
    std::shared_ptr<const RowList> list;
    friend bool operator==(const RowOptions &a, const RowOptions &b)
    {
        return a.completedRow == b.completedRow && a.showLocation == b.showLocation
            && a.reorderable == b.reorderable && a.draggable == b.draggable && a.selectionMode == b.selectionMode
            && a.selected == b.selected && a.animateEntrance == b.animateEntrance
            && a.previewOnly == b.previewOnly && a.entranceDelayMs == b.entranceDelayMs
            && a.position == b.position && a.context == b.context
            && (a.list == b.list || (a.list && b.list && *a.list == *b.list));
    }
};

// A section or day header.
struct HeaderInfo {
    QString title;
    std::optional<int> count; // shown when above 0
    bool collapsible = false;
    bool collapsed = false;
    bool accent = false;
    // The list preference a tap flips ("today_overdue_collapsed"); empty: not tappable.
    QString toggleKey;
    // Tasks dropped on the header move to this day.
    std::optional<LocalDate> dropDay;
    // A day header's second part ("Mar 4").
    QString dateText;
    int topSpace = 0; // room above the header
    // Names the control at the header's end, which the list's hooks make ("noteSort:title");
    // a new name makes it again. Empty: none.
    QString trailingKey;
    friend bool operator==(const HeaderInfo &, const HeaderInfo &) = default;
};

struct ListItem {
    ItemKind kind = ItemKind::space;
    // Unique within the list; rows are "task:<id>" and "note:<id>" so that a row keeps its
    // motion when the list is built again.
    QString key;
    // Shared: the list is copied whole on each rebuild and most of its items are gaps.
    std::shared_ptr<const models::Task> task;
    std::shared_ptr<const models::Note> note;
    RowOptions row;
    HeaderInfo header;
    // A gap lands the dragged row before `gapIndex` of `row.list`. A row may carry the gaps
    // around it instead of gap items (a long list makes and compares half the items): the one
    // above lands before `gapIndex`, its place in `row.list`, the one below after it.
    int gapIndex = 0;
    bool gapAbove = false;
    bool gapBelow = false;
    // A note card with both a title and text (its preview shows): read where the note is at hand,
    // so that estimating thousands of cards reads no note.
    bool hasPreview = false;
    // Spaces and slots.
    int height = 0;
    bool fillsRest = false; // at least the rest of the visible height

    friend bool operator==(const ListItem &a, const ListItem &b);

    [[nodiscard]] static ListItem space(QString key, int height);
    [[nodiscard]] static ListItem slot(QString key, bool fillsRest = false);
    [[nodiscard]] static ListItem headerItem(QString key, HeaderInfo info);
    [[nodiscard]] static ListItem dayHeaderItem(QString key, HeaderInfo info);
    [[nodiscard]] static ListItem taskRow(models::Task task, RowOptions options);
    [[nodiscard]] static ListItem noteRow(models::Note note, RowOptions options);
    [[nodiscard]] static ListItem gap(std::shared_ptr<const RowList> list, int index);
};

// The task ids of the list's rows, in order (what Ctrl+A and ranges go over).
[[nodiscard]] QStringList taskIdsOf(const QList<ListItem> &items);

// The tasks of each list the items show, in shown order, completed rows left out: what a drop
// asks of the lists a view shows.
[[nodiscard]] QList<QList<models::Task>> shownTaskLists(const QList<ListItem> &items);

} // namespace task_lists
