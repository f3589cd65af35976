#pragma once
// Meeting notes: an ordinary note carrying the id of the event it was made for. The map from
// events to their notes, where a new one is filed (the inbox, an area or a project, chosen in
// Settings), its title and first text, and opening it, made first when none exists.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/models/area.h"
#include "app/models/calendar.h"
#include "app/models/person.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>

#include <optional>

namespace calendar {

using models::GoogleCalendarEvent;

struct EventNoteDestinationOption {
    QString value; // "inbox", "area:<id>" or "project:<id>"
    QString label;
    int depth = 0; // 0 areas and the inbox, 1 projects, 2 their sub-projects
    std::optional<QString> icon; // areas only
    friend bool operator==(const EventNoteDestinationOption &, const EventNoteDestinationOption &) = default;
};

struct ResolvedEventNoteDestination {
    std::optional<QString> areaId;
    std::optional<QString> projectId; // both none: the inbox
    friend bool operator==(const ResolvedEventNoteDestination &, const ResolvedEventNoteDestination &) = default;
};

struct MeetingNoteBody {
    QString title;
    QString content;
    friend bool operator==(const MeetingNoteBody &, const MeetingNoteBody &) = default;
};

inline constexpr char kEventNoteDestinationKey[] = "event_note_destination";
// Where a meeting note is filed; refused while signed out.
struct EventNoteDestinationSettingRow {
    using Codec = preferences::TextCodec;
    static constexpr const char *kLocalKey = kEventNoteDestinationKey;
    static constexpr const char *kServerKey = "event_note_destination";
    static constexpr const char *kTag = "EventNoteDestination";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::strict;
    static QString defaultValue() { return QStringLiteral("inbox"); }
};
using EventNoteDestinationNotifier = preferences::MirroredSetting<EventNoteDestinationSettingRow>;
extern const toolkit::state::NotifierUnit<EventNoteDestinationNotifier> eventNoteDestinationProvider;

[[nodiscard]] QList<EventNoteDestinationOption> eventNoteDestinationOptions(const QList<models::AreaWithProjects> &areas);
// The inbox for "inbox" and for a value no option carries (an area or project that is gone).
[[nodiscard]] ResolvedEventNoteDestination resolveEventNoteDestination(const QString &chosen,
                                                                       const QList<EventNoteDestinationOption> &options);
// Every "](" made "] (", so event text never forms a link in the note.
[[nodiscard]] QString stripLinkSyntax(QString text);
// The attendees as mentions of the user's people where their address matches one, else their
// names (or addresses), joined by ", ".
[[nodiscard]] QString attendeeListText(const GoogleCalendarEvent &event, const QList<models::PersonWithOrg> &people);
// The title ("Standup, Mar 3") and the first text: the day and time, the place and who attends.
// `now` stands for the start of an event without one.
[[nodiscard]] MeetingNoteBody meetingNoteBodyFromEvent(const GoogleCalendarEvent &event,
                                                       const QList<models::PersonWithOrg> &people,
                                                       const toolkit::time::Timestamp &now);

// Event id -> the id of its meeting note (a later note wins); empty while the notes load.
extern const toolkit::state::ComputedUnit<QHash<QString, QString>> eventNoteMapProvider;
// The inbox first, then the areas with their projects; only the inbox while the areas load or
// failed.
extern const toolkit::state::ComputedUnit<QList<EventNoteDestinationOption>> eventNoteDestinationOptionsProvider;
extern const toolkit::state::ComputedUnit<ResolvedEventNoteDestination> resolvedEventNoteDestinationProvider;

class MeetingNoteActions final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The id of the event's meeting note, made first when there is none; none when making it
    // failed, and for a second call while the event's note is being made (the first opens it).
    // The note list is waited for before looking, and the areas before filing.
    QCoro::Task<std::optional<QString>> noteForEvent(GoogleCalendarEvent event);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    QSet<QString> m_making; // events whose note is being made
};
extern const toolkit::state::NotifierUnit<MeetingNoteActions> meetingNoteActionsProvider;

} // namespace calendar
