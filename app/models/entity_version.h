#pragma once
// The saved versions of a task or a note, for the history view.

#include "app/models/record.h"

namespace models {

// One entry of a task's or note's version list.
struct EntityVersion {
    QString id;
    qint64 version = 0;
    QString title; // the title at that version
    QString changeSource; // who or what made the change, as the server names it
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "EntityVersion";
    template<typename Self = EntityVersion>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("version", &Self::version, kRequired),
            field("title", &Self::title, kRequired),
            field("changeSource", &Self::changeSource, kRequired),
            field("createdAt", &Self::createdAt, kRequired),
        };
    }
    friend bool operator==(const EntityVersion &, const EntityVersion &) = default;
};

struct NoteVersionDetail {
    QString id;
    qint64 version = 0;
    QString title;
    std::optional<QString> contentDelta; // the note's document at that version, as JSON text
    QString changeSource;
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "NoteVersionDetail";
    template<typename Self = NoteVersionDetail>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("version", &Self::version, kRequired),
            field("title", &Self::title, kRequired),
            field("contentDelta", &Self::contentDelta),
            field("changeSource", &Self::changeSource, kRequired),
            field("createdAt", &Self::createdAt, kRequired),
        };
    }
    friend bool operator==(const NoteVersionDetail &, const NoteVersionDetail &) = default;
};

struct TaskVersionDetail {
    QString id;
    qint64 version = 0;
    QString title;
    std::optional<QString> descriptionDelta; // the description document, as JSON text
    std::optional<QString> priority; // the priority's wire name, as plain text
    std::optional<Timestamp> dueDate;
    bool hasDueTime = false; // without a time the due date is its day at UTC midnight
    std::optional<Timestamp> deadline;
    QString changeSource;
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "TaskVersionDetail";
    template<typename Self = TaskVersionDetail>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("version", &Self::version, kRequired),
            field("title", &Self::title, kRequired),
            field("descriptionDelta", &Self::descriptionDelta),
            field("priority", &Self::priority),
            field("dueDate", &Self::dueDate),
            field("hasDueTime", &Self::hasDueTime),
            field("deadline", &Self::deadline),
            field("changeSource", &Self::changeSource, kRequired),
            field("createdAt", &Self::createdAt, kRequired),
        };
    }
    friend bool operator==(const TaskVersionDetail &, const TaskVersionDetail &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::EntityVersion);
MODELS_DECLARE_RECORD(models::NoteVersionDetail);
MODELS_DECLARE_RECORD(models::TaskVersionDetail);
