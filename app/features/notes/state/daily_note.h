#pragma once
// Today's daily note, while signed in with daily notes on: old days' notes with text are turned
// into ordinary notes first, then today's is fetched (made on the server when missing). At local
// midnight (and when the day is found to have changed after a resume) the held note, when it
// has text, is converted and today's is fetched; an edit less than a minute old puts that off
// until editing has paused for a minute. Also the card's collapsed switch and two date texts.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/models/note.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>

#include <optional>

namespace notes {

using models::Note;

class DailyNoteNotifier final : public toolkit::state::AsyncNotifier<std::optional<Note>> {
public:
    // The daily note was written elsewhere: its delta (none keeps the body) and version (none
    // keeps it); the edit counts as recent.
    void applyContent(std::optional<QString> contentDelta, std::optional<qint64> version);
    // Today's note without making it; taken when it differs from the held one.
    QCoro::Task<> refresh();
    // The day change: the held note with text becomes an ordinary note, then today's is loaded.
    QCoro::Task<> rollOver();
    [[nodiscard]] std::optional<toolkit::time::Timestamp> lastEditedAt() const { return m_lastEditedAt; }
    [[nodiscard]] bool isWaitingForEditPause() const { return m_stale.isActive(); }

protected:
    QCoro::Task<std::optional<Note>> build() override;

private:
    QCoro::Task<> convertOldDailyNotes();
    QCoro::Task<> convertDailyNote(Note note);
    QCoro::Task<std::optional<Note>> fetchDailyNote(toolkit::time::LocalDate day, bool create);
    void scheduleMidnight();
    void midnightReached();
    // While the held note is of an earlier day, the day change waits a minute after the last edit.
    void recheckStaleDay();
    void cancelTimers();
    [[nodiscard]] std::optional<Note> held() const;

    toolkit::time::Timer m_midnight;
    toolkit::time::Timer m_stale;
    std::optional<toolkit::time::Timestamp> m_lastEditedAt;
};

extern const toolkit::state::AsyncNotifierUnit<DailyNoteNotifier> dailyNoteProvider;

// The Today card's collapsed switch, this device's alone.
inline constexpr char kDailyNoteCollapsedKey[] = "daily_note_collapsed";
struct DailyNoteCollapsedRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = kDailyNoteCollapsedKey;
    static constexpr const char *kServerKey = nullptr;
    static constexpr const char *kTag = "DailyNoteCollapsed";
    static constexpr auto kBuild = preferences::SettingBuild::mirrorOnly;
    static constexpr auto kLoad = preferences::SettingLoad::none;
    static constexpr auto kSet = preferences::SettingSet::device;
    static bool defaultValue() { return false; }
};
using DailyNoteCollapsed = preferences::MirroredSetting<DailyNoteCollapsedRow>;
extern const toolkit::state::NotifierUnit<DailyNoteCollapsed> dailyNoteCollapsedProvider;

// "just now", "12m ago", "3h ago", "4d ago", "2w ago".
[[nodiscard]] QString lastEditedAgo(const toolkit::time::Timestamp &time, const toolkit::time::Timestamp &now);
// "Today", "Tomorrow", "Next Week" (7 to 13 days ahead), else "Friday, Jun 14".
[[nodiscard]] QString upcomingDateLabel(const toolkit::time::LocalDate &day, const toolkit::time::LocalDate &today);

} // namespace notes
