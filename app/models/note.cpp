#include "app/models/note.h"

#include <algorithm>

MODELS_DEFINE_RECORD(models::Note);
MODELS_DEFINE_RECORD(models::CreateNoteRequest);
MODELS_DEFINE_RECORD(models::UpdateNoteRequest);
MODELS_DEFINE_RECORD(models::Attachment);

namespace models {

QString noteDisplayTitle(const Note &note)
{
    const QString title = note.title.trimmed();
    if (!title.isEmpty())
        return title;
    const QString text = note.content.value_or(QString()).trimmed();
    if (text.isEmpty())
        return QStringLiteral("Untitled Note");
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.size() > 50)
        line = line.left(50) + QChar(0x2026);
    return line;
}

QString notePlainTextPreview(const Note &note)
{
    return note.content.value_or(QString()).simplified();
}

QList<Note> archivedNotesNewestFirst(QList<Note> notes)
{
    const auto stamp = [](const Note &n) { return n.archivedAt.value_or(n.updatedAt); };
    std::stable_sort(notes.begin(), notes.end(),
                     [&](const Note &a, const Note &b) { return stamp(a).isAfter(stamp(b)); });
    return notes;
}

Timestamp nextLocalMidnight(const Timestamp &now)
{
    return LocalDate::of(now.toLocal()).addDays(1).toLocalMidnight();
}

bool dayChangeRefreshDue(const std::optional<Timestamp> &lastEdit, const Timestamp &now)
{
    if (!lastEdit)
        return true;
    const std::int64_t wholeSeconds = lastEdit->microsecondsUntil(now) / 1000000;
    return wholeSeconds >= kDailyNoteEditPause.count();
}

bool isDailyNoteOfEarlierDay(const std::optional<Note> &held, const LocalDate &today)
{
    return held && held->dailyNoteDate && LocalDate::of(*held->dailyNoteDate) < today;
}

LocalDate dailyNoteDayAfter(const std::optional<Note> &held, const LocalDate &today)
{
    if (!held || !held->dailyNoteDate)
        return today;
    const LocalDate next = LocalDate::of(*held->dailyNoteDate).addDays(1);
    return next > today ? today : next;
}

} // namespace models
