/*
 * Builds a task menu's options from the task's state, the offered slots and today's date. The
 * slots come as an unordered set, so the order of the checks below is what fixes the order on
 * screen. Each option carries a string key, an icon and a label; nothing is carried out here and
 * no state is kept.
 */
#include "app/features/task_actions/ui/task_menu_items.h"

#include "app/features/task_actions/ui/task_action_glyphs.h"
#include "app/features/task_views/task_views_module.h"

namespace task_actions {

namespace {

// The label is read as UTF-8 because it may go beyond ASCII, as the ellipsis in "Priority…" does.
// The icon is cut to one UTF-16 unit, so its code point must not exceed U+FFFF.
overlay::MenuOption option(const char *key, char32_t icon, const char *label, bool destructive = false)
{
    return {QString::fromLatin1(key), QChar(char16_t(icon)), QString::fromUtf8(label), destructive, {}};
}

} // namespace

QList<overlay::MenuOption> taskContextMenuItems(const models::Task &task, const TaskMenuSlots &offered,
                                                const toolkit::time::LocalDate &today)
{
    using S = TaskMenuSlot;
    // A completed task that is offered every slot gets Reopen, then Move to… through View
    // connections, then Delete task.
    const bool open = !task.completedAt.has_value();
    QList<overlay::MenuOption> out;
    if (offered.contains(S::completion))
        out.push_back(open ? option("complete", glyph::complete, "Complete")
                           : option("reopen", glyph::reopen, "Reopen"));
    if (open && offered.contains(S::schedule)) {
        // A task without a due day compares unequal to both dates, so it gets "Today" and
        // "Tomorrow" but no "Someday". One due today gets "Tomorrow" and "Someday".
        const std::optional<toolkit::time::LocalDate> due = task_views::taskDueDay(task);
        if (due != today)
            out.push_back(option("today", glyph::today, "Today"));
        if (due != today.addDays(1))
            out.push_back(option("tomorrow", glyph::tomorrow, "Tomorrow"));
        if (task.dueDate)
            out.push_back(option("someday", glyph::someday, "Someday"));
    }
    if (open && offered.contains(S::priority))
        out.push_back(option("priority", glyph::priority, "Priority…"));
    if (open && offered.contains(S::rename))
        out.push_back(option("rename", glyph::rename, "Rename"));
    if (offered.contains(S::move))
        out.push_back(option("move", glyph::move, "Move to…"));
    if (offered.contains(S::duplicate))
        out.push_back(option("duplicate", glyph::duplicate, "Duplicate"));
    if (offered.contains(S::copyLink))
        out.push_back(option("copy_link", glyph::copyLink, "Copy link"));
    if (offered.contains(S::select))
        out.push_back(option("select", glyph::select, "Select"));
    if (offered.contains(S::attachments))
        out.push_back(option("attachments", glyph::attachments, "Attachments"));
    if (offered.contains(S::versionHistory))
        out.push_back(option("version_history", glyph::versionHistory, "Version history"));
    if (offered.contains(S::connections))
        out.push_back(option("connections", glyph::connections, "View connections"));
    if (open && task.isRecurring && offered.contains(S::skip))
        out.push_back(option("skip", glyph::skip, "Skip this occurrence"));
    // The only option marked destructive.
    if (offered.contains(S::deleteTask))
        out.push_back(option("delete", glyph::deleteTask, "Delete task", true));
    return out;
}

} // namespace task_actions
