#pragma once
// What an editor's save-status label says: "Saving…" while a save runs, "Saved · " and how long
// ago after one, nothing before the first.

#include "toolkit/time/timestamp.h"

#include <QString>

#include <optional>

namespace editor {

// Under 5 s "just now", under a minute "12s ago", under an hour "3m ago", over 23 hours "2d ago",
// otherwise "5h ago"; whole units, cut down.
[[nodiscard]] QString savedAgoText(const toolkit::time::Timestamp &savedAt, const toolkit::time::Timestamp &now);

[[nodiscard]] QString saveStatusText(bool saving, const std::optional<toolkit::time::Timestamp> &savedAt,
                                     const toolkit::time::Timestamp &now);

} // namespace editor
