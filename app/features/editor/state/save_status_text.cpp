/*
 * Words the save label from timestamps the caller passes in, so the age moves on only when the
 * text is asked for again.
 */
#include "app/features/editor/state/save_status_text.h"

#include <algorithm>

namespace editor {

QString savedAgoText(const toolkit::time::Timestamp &savedAt, const toolkit::time::Timestamp &now)
{
    // A save time later than now counts as zero seconds and reads "just now" instead of giving a
    // negative age.
    const std::int64_t seconds =
        std::max<std::int64_t>(0, (now.microsecondsSinceEpoch() - savedAt.microsecondsSinceEpoch()) / 1'000'000);
    if (seconds < 5)
        return QStringLiteral("just now");
    if (seconds < 60)
        return QString::number(seconds) + QStringLiteral("s ago");
    if (seconds < 3600)
        return QString::number(seconds / 60) + QStringLiteral("m ago");
    const std::int64_t hours = seconds / 3600;
    // 23 h 59 min still reads "23h ago", and 47 hours read "1d ago".
    if (hours > 23)
        return QString::number(hours / 24) + QStringLiteral("d ago");
    return QString::number(hours) + QStringLiteral("h ago");
}

QString saveStatusText(bool saving, const std::optional<toolkit::time::Timestamp> &savedAt,
                       const toolkit::time::Timestamp &now)
{
    if (saving)
        return QStringLiteral("Saving…");
    if (savedAt)
        return QStringLiteral("Saved · ") + savedAgoText(*savedAt, now);
    return {};
}

} // namespace editor
