/*
 * Turns a task into what its board card offers and says: the menu entries, the spoken label and
 * the key hint. Menu and parser share one key scheme: the move keys that boardCardMenuEntries
 * writes are read back by sectionOfMoveKey. The functions here only compute from their arguments
 * and change no task.
 */
#include "app/features/task_lists/state/board_card.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/services/mention_text.h"
#include "app/models/enum_traits.h"

namespace task_lists {

QList<CardMenuEntry> boardCardMenuEntries(const models::Task &task, const std::optional<QString> &columnSection,
                                          const QList<models::Section> &sections)
{
    const bool open = !task.completedAt;
    QList<CardMenuEntry> entries{
        {QStringLiteral("complete"), open ? char32_t(0xF636) : char32_t(0xE523),
         open ? QStringLiteral("Complete") : QStringLiteral("Reopen")},
        {QStringLiteral("open"), 0xE89E, QStringLiteral("Open")},
        {QStringLiteral("priority"), 0xF07B, QStringLiteral("Priority")},
    };
    // Disabled when the card is already in the column without a section.
    CardMenuEntry none{kMoveUnsectioned, 0xF126, QStringLiteral("No Section"), columnSection.has_value(), true, true};
    entries << none;
    // Without a columnSection every id differs, so each section is enabled; in column "a" only
    // "move_a" is disabled.
    for (const models::Section &section : sections)
        entries << CardMenuEntry{kMovePrefix + section.id, 0xF57A, section.name, section.id != columnSection, true};
    return entries;
}

std::optional<std::optional<QString>> sectionOfMoveKey(const QString &key)
{
    // Must precede the prefix test, since "move_unsectioned" also starts with "move_" and would
    // pass as a section id.
    if (key == kMoveUnsectioned)
        return std::optional<QString>();
    // "move_s1" gives "s1"; a bare "move_" names no section and is rejected.
    if (key.startsWith(kMovePrefix) && key.size() > kMovePrefix.size())
        return std::optional<QString>(key.mid(kMovePrefix.size()));
    return std::nullopt;
}

QString boardCardSpokenLabel(const models::Task &task, const toolkit::time::LocalDate &today)
{
    QStringList parts{services::mentionPlainText(task.title)};
    if (task.priority != models::TaskPriority::none)
        parts << models::enumNameText(task.priority) + QStringLiteral(" priority");
    if (task.dueDate)
        parts << QStringLiteral("due ") + dates::relativeDayLabel(dates::dueDay(*task.dueDate, task.hasDueTime), today);
    return parts.join(QStringLiteral(", "));
}

QString boardCardHint(const models::Task &task)
{
    return task.completedAt ? QStringLiteral("Enter opens, Space reopens")
                            : QStringLiteral("Enter opens, Space completes, menu key moves to a section");
}

} // namespace task_lists
