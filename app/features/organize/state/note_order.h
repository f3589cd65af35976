#pragma once
// Where a dropped or moved note lands in its section.

#include "app/models/note.h"

#include <QList>

#include <optional>

namespace organize {

// The section with the note taken out and put back before position `target` (counted in the
// section as shown); none when the note is not in it or would stay where it is.
[[nodiscard]] std::optional<QList<models::Note>> moveNoteToIndex(const models::Note &note, qsizetype target,
                                                                 const QList<models::Note> &section);

} // namespace organize
