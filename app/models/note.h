#pragma once
// The note, the requests that create and change it, its attachments, and the day rules of the
// daily note.

#include "app/models/record.h"

#include <chrono>

namespace models {

struct Note {
    QString id;
    QString title;
    std::optional<QString> content; // plain text of the body
    std::optional<QString> contentDelta; // the stored document as JSON text, never parsed here
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    bool isPinned = false;
    qint64 sortOrder = 0;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> archivedAt;
    bool isDailyNote = false;
    // The calendar day as the server writes it ("2025-03-09", or the date part of a timestamp),
    // never an instant: a change of the machine's zone does not move the day.
    std::optional<LocalDate> dailyNoteDate;
    bool isScratchPad = false;
    qint64 version = 1;
    std::optional<QString> googleEventId; // the calendar event a meeting note was made from

    static constexpr std::string_view kRecordName = "Note";
    template<typename Self = Note>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("title", &Self::title),
            field("content", &Self::content),
            field("contentDelta", &Self::contentDelta),
            field("areaId", &Self::areaId),
            field("projectId", &Self::projectId),
            field("isPinned", &Self::isPinned),
            field("sortOrder", &Self::sortOrder),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("archivedAt", &Self::archivedAt),
            field("isDailyNote", &Self::isDailyNote),
            field("dailyNoteDate", &Self::dailyNoteDate),
            field("isScratchPad", &Self::isScratchPad),
            field("version", &Self::version),
            field("googleEventId", &Self::googleEventId),
        };
    }
    friend bool operator==(const Note &, const Note &) = default;
};

struct CreateNoteRequest {
    std::optional<QString> id; // client-made; none lets the server choose
    QString title;
    std::optional<QString> content;
    std::optional<QString> contentDelta;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    bool isPinned = false;
    std::optional<QString> googleEventId;
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;

    static constexpr std::string_view kRecordName = "CreateNoteRequest";
    template<typename Self = CreateNoteRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("title", &Self::title, kRequired),
            field("content", &Self::content),
            field("contentDelta", &Self::contentDelta),
            field("areaId", &Self::areaId),
            field("projectId", &Self::projectId),
            field("isPinned", &Self::isPinned),
            field("googleEventId", &Self::googleEventId),
            field("importSource", &Self::importSource, kNotWritten),
            field("importExternalId", &Self::importExternalId, kNotWritten),
        };
    }
    friend bool operator==(const CreateNoteRequest &, const CreateNoteRequest &) = default;
};

// The PUT body: the fields that change, in table order; a cleared area or project goes as null,
// so that removing a note from it reaches the server. Pin state and order change through their
// own operations, so isPinned and sortOrder are never written; the server derives "content"
// from the document.
struct UpdateNoteRequest {
    std::optional<QString> title;
    std::optional<QString> contentDelta;
    Patch<QString> areaId;
    Patch<QString> projectId;
    std::optional<bool> isPinned;
    std::optional<qint64> sortOrder;
    std::optional<bool> isDailyNote; // false turns a daily note into an ordinary one
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view kRecordName = "UpdateNoteRequest";
    template<typename Self = UpdateNoteRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("title", &Self::title, kWhenSet),
            field("contentDelta", &Self::contentDelta, kWhenSet),
            field("areaId", &Self::areaId),
            field("projectId", &Self::projectId),
            field("isPinned", &Self::isPinned, kNotWritten),
            field("sortOrder", &Self::sortOrder, kNotWritten),
            field("isDailyNote", &Self::isDailyNote, kWhenSet),
            field("expectedVersion", &Self::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdateNoteRequest &, const UpdateNoteRequest &) = default;
};

// A file attached to a note or another item.
struct Attachment {
    QString id;
    QString filename; // the stored name
    QString originalFilename; // the name the user uploaded
    QString mimeType;
    qint64 sizeBytes = 0;
    std::optional<qint64> width; // pixels, images only
    std::optional<qint64> height;
    Timestamp createdAt;
    QString downloadUrl;

    static constexpr std::string_view kRecordName = "Attachment";
    template<typename Self = Attachment>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("filename", &Self::filename, kRequired),
            field("originalFilename", &Self::originalFilename, kRequired),
            field("mimeType", &Self::mimeType, kRequired),
            field("sizeBytes", &Self::sizeBytes, kRequired),
            field("width", &Self::width),
            field("height", &Self::height),
            field("createdAt", &Self::createdAt, kRequired),
            field("downloadUrl", &Self::downloadUrl, kRequired),
        };
    }
    friend bool operator==(const Attachment &, const Attachment &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Note);
MODELS_DECLARE_RECORD(models::CreateNoteRequest);
MODELS_DECLARE_RECORD(models::UpdateNoteRequest);
MODELS_DECLARE_RECORD(models::Attachment);

namespace models {

// The archived list, newest first by archive time; a note never stamped counts by its last
// change. Notes of equal time keep their order.
QList<Note> archivedNotesNewestFirst(QList<Note> notes);

// The title; else the first line of the text cut to 50 characters with "…"; else
// "Untitled Note".
[[nodiscard]] QString noteDisplayTitle(const Note &note);

// The body's preview for lists and cards: the stored document's plain text, else the text with
// its markdown marks cleaned off; at most 200 characters (grapheme clusters), then "…". Kept
// per note id and version (recomputed when the stored texts differ); UI thread only.
[[nodiscard]] QString notePlainTextPreview(const Note &note);
// The same without the kept copies.
[[nodiscard]] QString computeNotePlainTextPreview(const Note &note);
// The preview as a card shows it: its blocks are words of one text, each line break a space.
[[nodiscard]] QString notePreviewLine(const Note &note);
// The stored document's whole text with each mention naming its item as a mention link, for
// the pills of a preview; none when the document holds no mention.
[[nodiscard]] std::optional<QString> noteLinkedText(const Note &note);

// How long editing of yesterday's daily note must pause before the day change moves on.
inline constexpr std::chrono::seconds kDailyNoteEditPause{60};

// Local midnight that starts the day after `now`'s local day.
Timestamp nextLocalMidnight(const Timestamp &now);

// At midnight: refresh at once unless an edit was applied less than the pause ago (whole seconds).
bool dayChangeRefreshDue(const std::optional<Timestamp> &lastEdit, const Timestamp &now);

// The held daily note belongs to a day before today (its own calendar date as it reads).
bool isDailyNoteOfEarlierDay(const std::optional<Note> &held, const LocalDate &today);


} // namespace models
