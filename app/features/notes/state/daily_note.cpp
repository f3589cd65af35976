/*
 * Holds today's daily note and moves on to a new one when the day changes. While signed in with
 * the feature on, build() hands out the steps by which note writes reach this unit, arms the
 * midnight timer, turns daily notes of earlier days into ordinary notes and loads today's.
 * Midnight, or a changed day anchor, leads to rollOver(), which recent editing puts off until a
 * pause. Work that resumes after a wait checks the unit's lifetime before it sets state, and
 * repository failures are logged and not passed on. Two label helpers for times and dates close
 * the code.
 */
#include "app/features/notes/state/daily_note.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/notes/state/daily_note_hand_off.h"
#include "app/features/notes/state/note_mutations.h"
#include "app/features/settings/settings_module.h"
#include "app/models/note_document_text.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/json/json.h"
#include "toolkit/log/log.h"
#include "toolkit/time/today.h"

#include <QDate>

namespace notes {

namespace {

using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

const QString kTag = QStringLiteral("[DailyNote] ");
const QString kNotifierTag = QStringLiteral("[DailyNoteNotifier] ");

QDate toQDate(const LocalDate &day)
{
    return QDate(day.year(), day.month(), day.day());
}

// Only the body's text counts: a missing body, or one of nothing but spaces and line breaks, is no
// text, and rollOver() then skips the conversion.
bool hasText(const Note &note)
{
    return !note.content.value_or(QString()).trimmed().isEmpty();
}

// At 23:59:30 this gives 30,000,000 microseconds. The lower bound of 0 keeps the timer from
// getting a negative wait.
std::chrono::microseconds untilMidnight()
{
    const Timestamp now = toolkit::time::clock().now();
    return std::chrono::microseconds(std::max<std::int64_t>(0, now.microsecondsUntil(models::nextLocalMidnight(now))));
}

} // namespace

QCoro::Task<std::optional<Note>> DailyNoteNotifier::build()
{
    // Taken before the first wait, so that the build can tell afterwards whether it still counts.
    const auto guard = ref().lifetime();
    ref().onDispose([this] { cancelTimers(); });
    // Signed in or out, not a token refresh, builds it again.
    const bool signedIn = ref().watch(core::sync::signedInProvider);
    const bool enabled = ref().watch(settings::dailyNoteEnabledProvider);
    // Without sign-in or with the switch off there is no note, and the timers stop so that no
    // midnight fetches one.
    if (!signedIn || !enabled) {
        cancelTimers();
        co_return std::nullopt;
    }
    // The note writes reach this unit through the hand-off while it lives.
    DailyNoteHandOff steps;
    // Each step carries a lifetime guard, as the hand-off may be called after this unit is gone:
    // this one then reports no note and the next does nothing.
    steps.heldNoteId = [this, guard = lifetime()]() -> std::optional<QString> {
        const std::optional<Note> note = guard ? held() : std::nullopt;
        return note ? std::optional(note->id) : std::nullopt;
    };
    steps.applyContent = [this, guard = lifetime()](std::optional<QString> delta, std::optional<qint64> version) {
        if (guard)
            applyContent(std::move(delta), version);
    };
    steps.refresh = [this, guard = lifetime()]() -> QCoro::Task<> {
        if (guard)
            return refresh();
        // The caller awaits a task either way, so a dead unit returns one that ends at once.
        return []() -> QCoro::Task<> { co_return; }();
    };
    ref().notifier(dailyNoteHandOffProvider).set(std::move(steps));
    // A resume invalidates today's anchor: a day that changed meanwhile is caught up here.
    ref().listen(services::todayAnchorProvider, [this](const auto &previous, const LocalDate &next) {
        // The first anchor has no previous day and is passed over. With the note of the 3rd held,
        // an anchor going from the 3rd to the 5th counts as midnight reached; if today's note is
        // already held, nothing happens.
        if (previous && !(*previous == next) && models::isDailyNoteOfEarlierDay(held(), next))
            midnightReached();
    });
    // Armed before the requests below, so a day that changes while they run is not missed.
    scheduleMidnight();
    // A failed conversion is logged inside and does not keep today's note from loading.
    QCoro::Task<> converting = convertOldDailyNotes();
    co_await std::move(converting);
    if (!guard)
        co_return std::nullopt;
    QCoro::Task<std::optional<Note>> fetching = fetchDailyNote(toolkit::time::todayLocalDate(), true);
    co_return co_await std::move(fetching);
}

std::optional<Note> DailyNoteNotifier::held() const
{
    // The pointer below points into this copy, which therefore has to stay in a local. Both a unit
    // without a value and a value without a note come out as nullopt.
    const auto current = state();
    const std::optional<Note> *note = current.valueOrNull();
    return note ? *note : std::nullopt;
}

void DailyNoteNotifier::cancelTimers()
{
    m_midnight.cancel();
    m_stale.cancel();
}

// With `create` false the repository is asked not to make a missing note. A failure is logged and
// comes back as nullopt, so callers can't tell it from a missing note.
QCoro::Task<std::optional<Note>> DailyNoteNotifier::fetchDailyNote(LocalDate day, bool create)
{
    try {
        QCoro::Task<Note> fetching = ref().read(repositories::noteRepositoryProvider)->getDailyNote(toQDate(day), create);
        co_return co_await std::move(fetching);
    } catch (...) {
        appLog(kTag + QStringLiteral("Failed to load the daily note of ") + day.toKey() + QStringLiteral(": ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<> DailyNoteNotifier::convertOldDailyNotes()
{
    const auto guard = lifetime();
    QList<Note> old;
    try {
        QCoro::Task<QList<Note>> listing = ref().read(repositories::noteRepositoryProvider)->getOldDailyNotes();
        old = co_await std::move(listing);
    } catch (...) {
        appLog(kTag + QStringLiteral("Failed to convert old daily notes: ")
               + toolkit::async::describeException(std::current_exception()));
        co_return;
    }
    // One after the other, with the lifetime checked before each. convertDailyNote() catches its
    // own failures, so one note that fails does not hold up the rest.
    for (const Note &note : old) {
        if (!guard)
            co_return;
        QCoro::Task<> converting = convertDailyNote(note);
        co_await std::move(converting);
    }
}

QCoro::Task<> DailyNoteNotifier::convertDailyNote(Note note)
{
    const auto guard = lifetime();
    // Title and body go along as they were read; what changes is the daily mark. The expected
    // version is the one this copy was read at.
    models::UpdateNoteRequest request;
    request.title = note.title;
    request.contentDelta = note.contentDelta;
    request.isDailyNote = false;
    request.expectedVersion = note.version;
    try {
        // Through the notes list, so the list holds the converted version and its next save
        // meets no conflict.
        QCoro::Task<std::optional<Note>> updating =
            ref().notifier(noteMutationsProvider).updateNote(note.id, std::move(request));
        const std::optional<Note> converted = co_await std::move(updating);
        if (!guard)
            co_return;
        // Read again after the wait, since another note may be held by now. If it is still the
        // same one, its new version replaces the old, so later steps don't work from an outdated
        // number.
        const std::optional<Note> current = held();
        if (converted && current && current->id == converted->id)
            setData(converted);
    } catch (...) {
        appLog(kTag + QStringLiteral("Failed to convert daily note ") + note.id + QStringLiteral(": ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

QCoro::Task<> DailyNoteNotifier::rollOver()
{
    const auto guard = lifetime();
    const std::optional<Note> before = held();
    // The outgoing note is converted before the new one is fetched; one without text is not
    // converted.
    if (before && hasText(*before)) {
        QCoro::Task<> converting = convertDailyNote(*before);
        co_await std::move(converting);
        if (!guard)
            co_return;
    }
    // Today, however many days the machine slept: never the day after the held note.
    QCoro::Task<std::optional<Note>> fetching = fetchDailyNote(toolkit::time::todayLocalDate(), true);
    const std::optional<Note> next = co_await std::move(fetching);
    if (guard)
        setData(next);
}

void DailyNoteNotifier::scheduleMidnight()
{
    // The target is fixed when the timer is armed. Worked out in the callback after midnight, it
    // would already be the next day's. Fired at 23:59:59.9, the callback sees the target still
    // ahead and arms again for the last 0.1 s.
    const Timestamp midnight = models::nextLocalMidnight(toolkit::time::clock().now());
    m_midnight.start(untilMidnight(), [this, guard = lifetime(), midnight] {
        if (!guard)
            return;
        // A system timer may end its wait a little early: the day changes on the clock's midnight.
        if (toolkit::time::clock().now().isBefore(midnight)) {
            scheduleMidnight();
            return;
        }
        midnightReached();
    });
}

void DailyNoteNotifier::midnightReached()
{
    // The day changes at once unless the last edit is too recent. The pending wait is cancelled
    // first, so that it does not roll over a second time.
    if (models::dayChangeRefreshDue(m_lastEditedAt, toolkit::time::clock().now())) {
        m_stale.cancel();
        toolkit::async::runDetached(rollOver(), kNotifierTag + QStringLiteral("day change"));
    } else {
        recheckStaleDay();
    }
    // Needed on both paths, because each arming covers a single midnight.
    scheduleMidnight();
}

void DailyNoteNotifier::recheckStaleDay()
{
    // Each call starts the pause over, and applyContent() calls this on every edit. With edits 10
    // s apart the pause runs from the second, so the note is not swapped while someone types. A
    // note of today, or none, leaves no wait running.
    m_stale.cancel();
    if (!models::isDailyNoteOfEarlierDay(held(), toolkit::time::todayLocalDate()))
        return;
    m_stale.start(std::chrono::microseconds(models::kDailyNoteEditPause), [this, guard = lifetime()] {
        if (guard)
            toolkit::async::runDetached(rollOver(), kNotifierTag + QStringLiteral("day change after editing"));
    });
}

// A missing argument leaves its part of the note alone: without a delta the body stays, without a
// version the number stays.
void DailyNoteNotifier::applyContent(std::optional<QString> contentDelta, std::optional<qint64> version)
{
    if (std::optional<Note> note = held()) {
        if (contentDelta) {
            std::optional<QString> content;
            try {
                const toolkit::json::Json document = toolkit::json::Json::parse(contentDelta->toStdString());
                // Valid JSON that is not an object takes the same way out as a parse error: it is
                // logged and gives no plain text.
                if (!document.is_object())
                    throw std::runtime_error("not an object");
                const QString text = models::noteDocumentPlainText(document);
                if (!text.isEmpty())
                    content = text;
            } catch (const std::exception &error) {
                appLog(kNotifierTag + QStringLiteral("Failed to parse content delta: ") + QString::fromUtf8(error.what()));
            }
            // The delta is kept as it came even when no text could be read from it; the plain text
            // is then unset, as it is for a blank document.
            note->contentDelta = contentDelta;
            note->content = content;
        }
        if (version)
            note->version = *version;
        note->updatedAt = toolkit::time::clock().now();
        setData(note);
    }
    // Recorded even when no note is held; midnightReached() weighs this time to decide whether the
    // day may change.
    m_lastEditedAt = toolkit::time::clock().now();
    recheckStaleDay();
}

QCoro::Task<> DailyNoteNotifier::refresh()
{
    const auto guard = lifetime();
    const std::optional<Note> before = held();
    if (!before)
        co_return;
    // Asks without creating, as a refresh should only follow what exists.
    QCoro::Task<std::optional<Note>> fetching = fetchDailyNote(toolkit::time::todayLocalDate(), false);
    const std::optional<Note> fresh = co_await std::move(fetching);
    // Compared with the note held now, not the one from before the wait, since an edit may have
    // come in between. A failed or empty answer keeps the held note, and an equal one sets
    // nothing.
    if (guard && fresh && !(held() == fresh))
        setData(fresh);
}

const toolkit::state::AsyncNotifierUnit<DailyNoteNotifier> dailyNoteProvider{QStringLiteral("dailyNoteProvider"),
                                                                              toolkit::state::Life::Kept};
const toolkit::state::NotifierUnit<DailyNoteCollapsed> dailyNoteCollapsedProvider{
    QStringLiteral("dailyNoteCollapsedProvider"), toolkit::state::Life::Kept};

// Units are cut off, not rounded: 90 s is "1m ago", 47 hours "1d ago" and 13 days "1w ago". A time
// ahead of `now` gives a negative number and reads "just now".
QString lastEditedAgo(const Timestamp &time, const Timestamp &now)
{
    const std::int64_t seconds = time.microsecondsUntil(now) / 1000000;
    if (seconds < 45)
        return QStringLiteral("just now");
    const std::int64_t minutes = seconds / 60;
    // Catches 45 to 59 seconds, which would otherwise read "0m ago".
    if (minutes < 1)
        return QStringLiteral("just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m ago");
    const std::int64_t hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + QStringLiteral("h ago");
    const std::int64_t days = hours / 24;
    if (days < 7)
        return QString::number(days) + QStringLiteral("d ago");
    return QString::number(days / 7) + QStringLiteral("w ago");
}

// Days 2 to 6 ahead show weekday and date, 7 to 13 "Next Week", and from 14 on the date returns.
// Past days have a negative count and also get the date.
QString upcomingDateLabel(const LocalDate &day, const LocalDate &today)
{
    const std::int64_t k = dates::daysFromToday(day, today);
    if (k == 0)
        return QStringLiteral("Today");
    if (k == 1)
        return QStringLiteral("Tomorrow");
    if (k >= 7 && k <= 13)
        return QStringLiteral("Next Week");
    return dates::weekdayName(day.weekday()) + QStringLiteral(", ") + dates::monthLabel(day.month()) + QLatin1Char(' ')
         + QString::number(day.day());
}

} // namespace notes
