/*
 * Reorders a copy of a section's notes by id, turning a drop position counted before the removal
 * into one counted after it.
 */
#include "app/features/organize/state/note_order.h"

#include <algorithm>

namespace organize {

std::optional<QList<models::Note>> moveNoteToIndex(const models::Note &note, qsizetype target,
                                                   const QList<models::Note> &section)
{
    qsizetype from = -1;
    for (qsizetype i = 0; i < section.size(); ++i)
        if (section[i].id == note.id) {
            from = i;
            break;
        }
    if (from < 0)
        return std::nullopt;
    // In [A, B, C], A dropped before 2 goes to 1, giving [B, A, C]; targets 0 and 1 both leave A
    // where it is.
    const qsizetype to = from < target ? target - 1 : target;
    if (to == from)
        return std::nullopt;
    QList<models::Note> out = section;
    const models::Note moved = out.takeAt(from);
    out.insert(std::clamp<qsizetype>(to, 0, out.size()), moved);
    return out;
}

} // namespace organize
