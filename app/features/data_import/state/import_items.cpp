/*
 * Turns planned import items into the JSON objects of create requests and derives the record ids
 * and batch keys that go with them. Ids come in two steps: a fixed namespace and the user id give
 * an account namespace, and that namespace with the kind and the outside id gives the record id.
 * ImportIds keeps the results of the second step for a run, so the item builders can name a
 * parent, project or section by its outside id in whatever order the items are built.
 */
#include "app/features/data_import/state/import_items.h"
#include "app/models/task_changes.h"

#include <QCryptographicHash>

#include <stdexcept>

namespace data_import {

namespace {

using models::ImportEntityType;
using toolkit::json::Json;

// The root of the import ids: a changed value would give each account new ids, and a second run
// would no longer meet the records of the first.
const QUuid kImportNamespace(QStringLiteral("9d3b6f0a-9f7b-4b90-8a3a-2f2b7c6e0a41"));

std::string text(const QString &value)
{
    return value.toStdString();
}

Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(text(*value)) : Json(nullptr);
}

// The switch to UTC comes before formatting, so the text ends in Z whatever zone the value is held
// in: 10:00 at +01:00 goes out as 09:00:00.000Z.
Json instantOrNull(const std::optional<QDateTime> &at)
{
    return at ? Json(text(at->toUTC().toString(Qt::ISODateWithMs))) : Json(nullptr);
}

// Unset parts go out as null, except month_week, whose key is left out altogether. Weekdays are
// numbered from 0 for Monday, as readRecurrence makes them: BYDAY=MO,WE becomes [0, 2].
Json recurrenceOf(const ImportRecurrence &rule)
{
    Json object = {{"frequency", text(rule.frequency)}, {"interval", rule.interval}, {"schedule_type", "fixed"}};
    if (rule.weekdays) {
        Json days = Json::array();
        for (const int day : *rule.weekdays)
            days.push_back(day);
        object["weekdays"] = days;
    } else {
        object["weekdays"] = nullptr;
    }
    object["month_day"] = rule.monthDay ? Json(*rule.monthDay) : Json(nullptr);
    if (rule.monthWeek)
        object["month_week"] = *rule.monthWeek;
    object["end_date"] = instantOrNull(rule.until);
    object["end_count"] = rule.count ? Json(*rule.count) : Json(nullptr);
    return object;
}

} // namespace

// These names are hashed into the record ids by mintImportId, so renaming one changes the ids of
// that kind for records already imported. A value outside the enum gives an empty string.
QString importEntityName(ImportEntityType type)
{
    switch (type) {
    case ImportEntityType::area: return QStringLiteral("area");
    case ImportEntityType::project: return QStringLiteral("project");
    case ImportEntityType::section: return QStringLiteral("section");
    case ImportEntityType::tag: return QStringLiteral("tag");
    case ImportEntityType::note: return QStringLiteral("note");
    case ImportEntityType::task: return QStringLiteral("task");
    }
    return {};
}

QString importWireName(ImportEntityType type)
{
    if (type == ImportEntityType::tag)
        throw std::invalid_argument("tags are not a batch entity type: tag names ride on the task payload "
                                    "(CreateTaskRequest.tagNames)");
    return importEntityName(type);
}

// The hash would succeed for an empty user id as well and put all such callers into one namespace,
// so the check has to come first. The UUID is computed from its input alone, with no random part.
QUuid resolveImportId(const QString &userId)
{
    if (userId.isEmpty())
        throw std::invalid_argument("userId: an import id cannot be minted without the account minting it, see "
                                    "resolveImportId");
    return QUuid::createUuidV5(kImportNamespace, userId.toUtf8());
}

// The hashed name joins source, kind and outside id, as in "ticktick-csv|task|42". The kind in the
// middle keeps a task and a note with the same outside id from getting one record id.
QString mintImportId(const QUuid &accountNamespace, ImportEntityType type, const QString &externalId)
{
    const QString name = QString::fromLatin1(kImportSource) + u'|' + importEntityName(type) + u'|' + externalId;
    return QUuid::createUuidV5(accountNamespace, name.toUtf8()).toString(QUuid::WithoutBraces);
}

QString ImportIds::idOf(ImportEntityType type, const QString &externalId)
{
    const QString key = importEntityName(type) + u'|' + externalId;
    auto found = m_made.constFind(key);
    if (found == m_made.cend())
        found = m_made.insert(key, mintImportId(m_namespace, type, externalId));
    return *found;
}

// Each id is prefixed with its length before joining, so different lists cannot run together: a
// and b|c give 1:a|3:b|c, while a|b and c give 3:a|b|1:c. The order of the ids counts, so a retry
// must pass them in the same order to get the same key. A tag kind throws through importWireName.
QString importBatchIdempotencyKey(const QString &runKey, ImportEntityType type, const QStringList &externalIds)
{
    QStringList segments;
    segments.reserve(externalIds.size());
    for (const QString &id : externalIds)
        segments.append(QString::number(id.size()) + u':' + id);
    const QByteArray hash = QCryptographicHash::hash(segments.join(u'|').toUtf8(), QCryptographicHash::Sha256);
    // The first 16 hex digits carry 64 of the hash's 256 bits. The run key stands outside the
    // hash, so the same batch in another run gets another key.
    return QStringLiteral("imp-") + runKey + u'-' + importWireName(type) + u'-' + QString::fromLatin1(hash.toHex().left(16));
}

BatchItem areaBatchItem(const ImportAreaItem &area, ImportIds &ids)
{
    return {area.externalId,
            Json{{"id", text(ids.idOf(ImportEntityType::area, area.externalId))},
                 {"name", text(area.name)},
                 {"color", nullptr},
                 {"icon", nullptr},
                 {"external_id", text(area.externalId)}}};
}

BatchItem projectBatchItem(const ImportProjectItem &project, ImportIds &ids)
{
    return {project.externalId,
            Json{{"id", text(ids.idOf(ImportEntityType::project, project.externalId))},
                 {"name", text(project.name)},
                 {"color", nullptr},
                 {"area_id", textOrNull(ids.idOf(ImportEntityType::area, project.areaExternalId))},
                 {"parent_project_id", nullptr},
                 {"external_id", text(project.externalId)}}};
}

// The project id goes through text, not textOrNull: the plan makes no section without a project.
BatchItem sectionBatchItem(const ImportSectionItem &section, ImportIds &ids)
{
    return {section.externalId,
            Json{{"id", text(ids.idOf(ImportEntityType::section, section.externalId))},
                 {"name", text(section.name)},
                 {"project_id", text(ids.idOf(ImportEntityType::project, section.projectExternalId))},
                 {"external_id", text(section.externalId)}}};
}

BatchItem noteBatchItem(const ImportNoteItem &note, ImportIds &ids)
{
    return {note.externalId,
            Json{{"id", text(ids.idOf(ImportEntityType::note, note.externalId))},
                 {"title", text(note.title)},
                 {"content", text(normaliseLineEnds(note.content))},
                 {"content_delta", nullptr},
                 {"area_id", nullptr},
                 {"project_id", textOrNull(ids.idOf(ImportEntityType::project, note.projectExternalId))},
                 {"is_pinned", false},
                 {"google_event_id", nullptr},
                 {"external_id", text(note.externalId)}}};
}

// The checklist items take over the task's project and section, but not its dates, priority, tags
// or completion. The task's own parent need not have been built before it, since a record id
// follows from the outside id alone.
QList<BatchItem> taskBatchItems(const ImportTaskItem &task, ImportIds &ids)
{
    const QString taskId = ids.idOf(ImportEntityType::task, task.externalId);
    Json reminders = Json::array();
    for (const int offset : task.reminderOffsets)
        reminders.push_back(offset);
    // has_due_time is cut to false when there is no due date, so the object never claims a time
    // for a null due_date.
    Json object = {{"id", text(taskId)},
                   {"title", text(task.title)},
                   {"description", textOrNull(task.description)},
                   {"description_delta", nullptr},
                   {"due_date", instantOrNull(task.dueAt)},
                   {"has_due_time", task.hasDueTime && task.dueAt.has_value()},
                   {"duration_minutes", task.durationMinutes ? Json(*task.durationMinutes) : Json(nullptr)},
                   {"start_date", instantOrNull(task.startAt)},
                   {"priority", text(task.priority)},
                   {"area_id", nullptr},
                   {"project_id", textOrNull(ids.idOf(ImportEntityType::project, task.projectExternalId))},
                   {"section_id", textOrNull(ids.idOf(ImportEntityType::section, task.sectionExternalId))},
                   {"reminder_offsets", reminders},
                   {"deadline", nullptr},
                   {"parent_id", textOrNull(ids.idOf(ImportEntityType::task, task.parentExternalId))},
                   {"goal_id", nullptr},
                   // A completed task never carries a repeat rule.
                   {"recurrence", task.recurrence && !task.completedAt ? recurrenceOf(*task.recurrence) : Json(nullptr)}};
    // completed_at and tag_names are added just when there is something to send; unlike the fields
    // above, they are left out rather than sent as null.
    if (task.completedAt)
        object["completed_at"] = instantOrNull(task.completedAt);
    if (!task.tags.isEmpty()) {
        Json names = Json::array();
        for (const QString &tag : task.tags)
            names.push_back(text(tag));
        object["tag_names"] = names;
    }
    object["external_id"] = text(task.externalId);

    QList<BatchItem> items{{task.externalId, std::move(object)}};
    for (const ImportChecklistItem &item : task.checklistItems)
        items.append({item.externalId,
                      Json{{"id", text(ids.idOf(ImportEntityType::task, item.externalId))},
                           {"title", text(item.text)},
                           {"description", nullptr},
                           {"description_delta", nullptr},
                           {"due_date", nullptr},
                           {"has_due_time", false},
                           {"duration_minutes", nullptr},
                           {"start_date", nullptr},
                           {"priority", "none"},
                           {"area_id", nullptr},
                           {"project_id", textOrNull(ids.idOf(ImportEntityType::project, task.projectExternalId))},
                           {"section_id", textOrNull(ids.idOf(ImportEntityType::section, task.sectionExternalId))},
                           {"reminder_offsets", Json::array()},
                           {"deadline", nullptr},
                           {"parent_id", text(taskId)},
                           {"goal_id", nullptr},
                           {"recurrence", nullptr},
                           {"external_id", text(item.externalId)}}});
    return items;
}

} // namespace data_import
