/*
 * Keeps one constant table that says, for each result type a tool can return, its shape, where its
 * payload sits, what kind of item it holds, its wording and which collections it makes stale. A
 * caller finds the entry by the result's "result_type" and hands it, with the result, to the
 * readers below, which pick out the items, figures, versions or count text. The readers check the
 * JSON at each step and answer with null, nullopt or an empty list when it does not fit. Returned
 * item pointers borrow from the result passed in, so it must outlive them.
 */
#include "app/features/assistant/state/result_registry.h"

#include "app/components/cards/state/card_builders.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/core/sync/collection_refresh.h"
#include "app/models/record.h"

#include <cmath>

namespace assistant {

namespace {

using models::ChatEntityKind;
using models::ChatResultShape;
using Refreshes = std::array<std::string_view, 4>;

// Pairs the type's name with its entry. The views in both point at string literals, so they stay
// valid for the whole run.
struct Row {
    std::string_view type;
    ChatResultType entry;
};

// A result with an array of items. The plural is given only where adding "s" to the noun would be
// wrong or another word is wanted; the reference type is for items without a card of their own.
constexpr Row list(std::string_view type, std::string_view payload, ChatEntityKind kind, std::string_view noun,
                   std::string_view plural = {}, std::string_view reference = {})
{
    return {type, {ChatResultShape::list, payload, kind, noun, plural, reference, {}, {}}};
}

// A result about one item. Rows that only read data, such as "task_detail", leave the refreshes
// empty.
constexpr Row single(std::string_view type, std::string_view payload, ChatEntityKind kind, std::string_view title,
                     Refreshes refreshes = {}, std::string_view reference = {})
{
    return {type, {ChatResultShape::single, payload, kind, {}, {}, reference, title, refreshes}};
}

// A result with a title and refreshes but no payload key and no kind, so there is nothing to open
// under it.
constexpr Row confirmation(std::string_view type, std::string_view title, Refreshes refreshes)
{
    return {type, {ChatResultShape::confirmation, {}, std::nullopt, {}, {}, {}, title, refreshes}};
}

// Every version result uses the same payload key and noun, so only the type's name varies.
constexpr Row versions(std::string_view type)
{
    return {type, {ChatResultShape::versions, "versions", std::nullopt, "version", {}, {}, {}, {}}};
}

// A result of free-form numbers and texts. It refreshes nothing, since these rows only report.
constexpr Row figures(std::string_view type, std::string_view payload, std::string_view title)
{
    return {type, {ChatResultShape::figures, payload, std::nullopt, {}, {}, {}, title, {}}};
}

constexpr ChatEntityKind kTask = ChatEntityKind::task;
constexpr ChatEntityKind kNote = ChatEntityKind::note;
constexpr ChatEntityKind kReference = ChatEntityKind::reference;
constexpr ChatEntityKind kMemory = ChatEntityKind::memory;
constexpr ChatEntityKind kEvent = ChatEntityKind::event;
constexpr ChatEntityKind kGoal = ChatEntityKind::goal;

// The lookup takes the first row with a matching type, so a second row of the same name would
// never be found. A row names up to four collections; unused places stay empty and are skipped by
// resultRefreshes. Completing a task uses all four, because goals and gamification change along
// with the task lists.
constexpr std::array kRegistry{
    list("task_list", "tasks", kTask, "task"),
    single("task_detail", "task", kTask, "Task"),
    single("task_created", "task", kTask, "Task created", {"tasks"}),
    single("task_updated", "task", kTask, "Task updated", {"tasks", "completedTasks"}),
    single("task_completed", "task", kTask, "Task completed", {"tasks", "completedTasks", "goals", "gamification"}),
    single("task_moved", "task", kTask, "Task moved", {"tasks"}),
    single("task_restored", "task", kTask, "Earlier version restored", {"tasks", "completedTasks"}),
    single("recurrence_set", "task", kTask, "Repeat set", {"tasks"}),
    single("recurrence_cleared", "task", kTask, "Repeat removed", {"tasks"}),
    confirmation("task_deleted", "Task deleted", {"tasks", "completedTasks"}),
    versions("task_versions"),
    list("note_list", "notes", kNote, "note"),
    single("note_detail", "note", kNote, "Note"),
    single("note_created", "note", kNote, "Note created", {"notes"}),
    single("note_updated", "note", kNote, "Note updated", {"notes"}),
    single("note_restored", "note", kNote, "Earlier version restored", {"notes"}),
    confirmation("note_deleted", "Note deleted", {"notes"}),
    versions("note_versions"),
    list("project_list", "projects", ChatEntityKind::project, "project"),
    single("project_created", "project", ChatEntityKind::project, "Project created", {"projects", "areas"}),
    single("project_updated", "project", ChatEntityKind::project, "Project updated", {"projects", "areas", "tasks"}),
    list("area_list", "areas", ChatEntityKind::area, "area"),
    list("section_list", "sections", kReference, "section", {}, "section"),
    single("section_created", "section", kReference, "Section created", {"sections"}, "section"),
    single("section_updated", "section", kReference, "Section updated", {"sections"}, "section"),
    confirmation("section_deleted", "Section deleted", {"sections", "tasks"}),
    list("person_list", "people", ChatEntityKind::person, "contact", "contacts"),
    single("person_detail", "person", ChatEntityKind::person, "Contact"),
    list("goal_list", "goals", kGoal, "goal"),
    single("goal_detail", "goal", kGoal, "Goal"),
    single("goal_created", "goal", kGoal, "Goal created", {"goals"}),
    single("goal_updated", "goal", kGoal, "Progress updated", {"goals"}),
    list("calendar_events", "events", kEvent, "event"),
    single("calendar_event_created", "event", kEvent, "Event created", {"calendarEvents"}),
    single("calendar_event_updated", "event", kEvent, "Event updated", {"calendarEvents"}),
    confirmation("calendar_event_deleted", "Event removed", {"calendarEvents"}),
    list("tag_list", "tags", kReference, "tag", {}, "tag"),
    single("tag_created", "tag", kReference, "Tag created", {"tags"}, "tag"),
    confirmation("tag_added", "Tag added", {"tags", "entityTags"}),
    confirmation("tag_removed", "Tag removed", {"tags", "entityTags"}),
    list("memory_list", "memories", kMemory, "memory", "memories"),
    single("memory_saved", "memory", kMemory, "Saved to memory", {"memories"}),
    single("memory_merged", "memory", kMemory, "Memory updated", {"memories"}),
    single("memory_updated", "memory", kMemory, "Memory updated", {"memories"}),
    confirmation("memory_deleted", "Memory forgotten", {"memories"}),
    list("entity_search", "results", kReference, "match", "matches"),
    list("connections", "connections", kReference, "connection"),
    list("related_entities", "related", kReference, "item"),
    list("hub_entities", "hubs", kReference, "item"),
    figures("connection_explanation", "narrative", "How they connect"),
    figures("productivity_stats", "stats", "Completions, streak and backlog"),
    figures("time_patterns", "patterns", "Your best hours and days"),
    figures("productivity_insights", "insights", "What it noticed"),
    figures("project_analytics", "projects", "Activity by project"),
    figures("yearly_summary", "summary", "The year in numbers"),
    single("weather", {}, ChatEntityKind::weather, {}),
};
// Adding or removing a row means changing this number too, so a row lost in an edit stops the
// build.
static_assert(kRegistry.size() == 56);

QString textOfView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The length is compared first: without that the unsigned subtraction would wrap for a text
// shorter than the ending.
bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The title key of a figures object: the first of these whose value is text.
constexpr std::array<std::string_view, 4> kTitleKeys{"title", "name", "project_name", "subject"};
// The first of these with text becomes the description, and none of them is listed as a field.
constexpr std::array<std::string_view, 4> kDescriptionKeys{"description", "narrative", "summary", "explanation"};

bool isDescriptionKey(std::string_view key)
{
    return std::find(kDescriptionKeys.begin(), kDescriptionKeys.end(), key) != kDescriptionKeys.end();
}

// Turns one member into a labelled field, or into none when it has nothing to show.
std::optional<FigureField> fieldOf(const std::string &key, const Json &value)
{
    // Ids and the raw priority are internal values, so they are hidden whatever their type.
    if (key == "id" || key == "priority" || endsWith(key, "_id"))
        return std::nullopt;
    const QString name = QString::fromStdString(key);
    if (value.is_boolean()) {
        // A true flag shows as its label alone, without a value; a false one is left out.
        if (!value.get<bool>())
            return std::nullopt;
        return FigureField{humanizeKey(name), std::nullopt};
    }
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get_ref<const std::string &>()).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return FigureField{humanizeKey(name), text};
    }
    if (value.is_number()) {
        const double number = value.get<double>();
        if (!std::isfinite(number))
            return std::nullopt;
        // The ending moves from the label to the value: "completion_percent" with 75 is labelled
        // from "completion" and reads "75%". The number is not scaled, so 0.5 reads "0.5%".
        const bool percent = endsWith(key, "_percent");
        const QString label = humanizeKey(percent ? name.chopped(int(std::string_view("_percent").size())) : name);
        QString text = figureNumberText(number, key);
        if (percent)
            text += QLatin1Char('%');
        return FigureField{label, text};
    }
    // Nulls, arrays and nested objects have no one-line form.
    return std::nullopt;
}

// Splits an object into title, description and remaining fields. The title and description are
// chosen first, because the loop over the members has to know which keys to skip.
FiguresRecord recordOf(const Json &object)
{
    FiguresRecord record;
    std::string_view titleKey;
    for (const std::string_view key : kTitleKeys)
        if (const std::optional<QString> text = textOf(resultMember(object, key))) {
            // Only the key that gave the title is skipped later: with both "name" and "subject"
            // present, the name is the title and the subject stays a field.
            record.title = text;
            titleKey = key;
            break;
        }
    for (const std::string_view key : kDescriptionKeys)
        if (const std::optional<QString> text = textOf(resultMember(object, key))) {
            record.description = text;
            break;
        }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string &key = it.key();
        // titleKey is empty when no title was found, and the first test keeps a member with an
        // empty key from being taken for it.
        if ((!titleKey.empty() && key == titleKey) || isDescriptionKey(key))
            continue;
        if (std::optional<FigureField> field = fieldOf(key, it.value()))
            record.fields.append(std::move(*field));
    }
    return record;
}

// Only JSON integers count; 3.0 is a floating-point number and reads as none.
std::optional<qint64> integerOf(const Json *value)
{
    if (value && value->is_number_integer())
        return value->get<qint64>();
    return std::nullopt;
}

} // namespace

QString humanizeKey(const QString &key)
{
    return cards::humanizeKey(key);
}

// Null for anything but an object, so lookups can be chained on unchecked JSON. The pointer refers
// into the object passed in.
const Json *resultMember(const Json &object, std::string_view key)
{
    return object.is_object() ? toolkit::json::member(object, key) : nullptr;
}

// The name must match exactly, case included. The entry belongs to the constant table, so the
// pointer never expires; null means an unknown type.
const ChatResultType *chatResultTypeFor(std::string_view resultType)
{
    for (const Row &row : kRegistry)
        if (row.type == resultType)
            return &row.entry;
    return nullptr;
}

// Reads the type from the result itself; a missing or non-text "result_type" is treated like an
// unknown one.
const ChatResultType *chatResultTypeFor(const Json &result)
{
    const Json *type = resultMember(result, "result_type");
    if (!type || !type->is_string())
        return nullptr;
    return chatResultTypeFor(std::string_view(type->get_ref<const std::string &>()));
}

QList<std::string_view> chatResultTypes()
{
    QList<std::string_view> types;
    for (const Row &row : kRegistry)
        types.append(row.type);
    return types;
}

// The names go into the set as written in the table, so a collection's spelling there must be the
// one the sync layer uses.
core::sync::CollectionSet resultRefreshes(const ChatResultType &entry)
{
    core::sync::CollectionSet set;
    for (const std::string_view name : entry.refreshes)
        if (!name.empty())
            set.insert(core::sync::RefreshCollection(textOfView(name)));
    return set;
}

std::optional<QString> textOf(const Json *value)
{
    return cards::textValueOf(value);
}

std::optional<QString> textAt(const Json &object, std::string_view key)
{
    return textOf(resultMember(object, key));
}

const Json *resultPayload(const Json &result, const ChatResultType &entry)
{
    // An empty key means that the fields lie directly in the result, as they do for weather.
    if (entry.payloadKey.empty())
        return &result;
    return resultMember(result, entry.payloadKey);
}

const Json *resultItem(const Json &result, const ChatResultType &entry)
{
    if (entry.payloadKey.empty())
        return &result;
    const Json *item = resultMember(result, entry.payloadKey);
    // Unlike resultPayload, this refuses a payload that is not an object, since the caller reads
    // members from it.
    return item && item->is_object() ? item : nullptr;
}

bool isShowableItem(const Json &item, const ChatResultType &entry)
{
    // Only references depend on a title or name, because their card is made from little else;
    // other kinds are accepted here as they are.
    if (entry.entityKind != ChatEntityKind::reference)
        return true;
    return textAt(item, "title") || textAt(item, "name");
}

// The objects of the payload array that can be shown, in their order, as pointers into the
// payload. A missing payload or one that is not an array gives an empty list.
QList<const Json *> showableItems(const Json *payload, const ChatResultType &entry)
{
    QList<const Json *> items;
    if (!payload || !payload->is_array())
        return items;
    for (const Json &element : *payload)
        if (element.is_object() && isShowableItem(element, entry))
            items.append(&element);
    return items;
}

QString figureNumberText(double number, std::string_view key)
{
    // A fraction gets one decimal: 3.14 reads "3.1". Whole numbers from 9e15 up take the same
    // path, because the conversion to an integer is meant for values a double still holds exactly.
    if (number != std::floor(number) || std::abs(number) >= 9e15)
        return QString::number(number, 'f', 1);
    const qint64 whole = qint64(number);
    // A year is written without grouping, so 2024 does not read like an amount.
    return key == "year" ? QString::number(whole) : overlay::formatThousands(whole);
}

// Accepts the three forms a figures payload can take: a text becomes one record with only a
// description, an object one record, and an array one record for each object in it.
QList<FiguresRecord> readFigures(const Json *payload)
{
    QList<FiguresRecord> records;
    if (!payload)
        return records;
    if (payload->is_string()) {
        if (const std::optional<QString> text = textOf(payload))
            records.append(FiguresRecord{std::nullopt, *text, {}});
    } else if (payload->is_object()) {
        FiguresRecord record = recordOf(*payload);
        // A record without anything to show is dropped, so an empty list tells the caller that
        // there are no details.
        if (!record.isEmpty())
            records.append(std::move(record));
    } else if (payload->is_array()) {
        for (const Json &element : *payload) {
            // Texts and numbers directly inside the array are skipped; only a payload that is
            // itself a text is shown as one.
            if (!element.is_object())
                continue;
            FiguresRecord record = recordOf(element);
            if (!record.isEmpty())
                records.append(std::move(record));
        }
    }
    return records;
}

// Reads versions in payload order until the limit is reached.
QList<models::EntityVersion> readVersions(const Json *payload, int limit)
{
    QList<models::EntityVersion> versions;
    if (!payload || !payload->is_array())
        return versions;
    for (const Json &element : *payload) {
        // The limit counts versions that were read, not elements seen: with a limit of 5 and one
        // broken element among six, five are still returned.
        if (versions.size() >= limit)
            break;
        if (!element.is_object())
            continue;
        try {
            versions.append(models::fromJson<models::EntityVersion>(element));
        } catch (const models::RecordReadError &) {
            // One bad version hides only itself.
        }
    }
    return versions;
}

// The singular is for a count of exactly 1, so zero takes the plural: "No tasks found". A
// registered plural such as "memories" goes before the added "s", and an entry without a noun says
// "result".
QString resultItemNoun(const ChatResultType &entry, qint64 count)
{
    const QString noun = entry.itemNoun.empty() ? QStringLiteral("result") : textOfView(entry.itemNoun);
    if (count == 1)
        return noun;
    if (!entry.itemNounPlural.empty())
        return textOfView(entry.itemNounPlural);
    return noun + QLatin1Char('s');
}

QString resultCountText(const Json &result, const ChatResultType &entry)
{
    qint64 count = 0;
    // The result's own count goes before the array's length, since the array may hold only part of
    // what was found. With neither, the count stays 0.
    if (const std::optional<qint64> given = integerOf(resultMember(result, "count"))) {
        count = *given;
    } else if (const Json *payload = resultPayload(result, entry); payload && payload->is_array()) {
        count = qint64(payload->size());
    }
    QString filter;
    // The filter is put in front of the noun, except "all", which would add nothing. A count of 3
    // tasks filtered by "overdue" reads "3 overdue tasks found".
    if (const std::optional<QString> text = textAt(result, "filter"); text && *text != QLatin1String("all"))
        filter = *text + QLatin1Char(' ');
    if (count != 0)
        return overlay::formatThousands(count) + QLatin1Char(' ') + filter + resultItemNoun(entry, count)
               + QStringLiteral(" found");
    return QStringLiteral("No ") + filter + resultItemNoun(entry, 0) + QStringLiteral(" found");
}

// Tells whether there is anything to open under a result, using the same readers that fetch the
// content, so the answer agrees with what they would return.
bool resultHasDetails(const Json &result)
{
    const ChatResultType *entry = chatResultTypeFor(result);
    if (!entry)
        return false;
    switch (entry->shape) {
    case ChatResultShape::list:
        return !showableItems(resultPayload(result, *entry), *entry).isEmpty();
    case ChatResultShape::single: {
        const Json *item = resultItem(result, *entry);
        if (!item)
            return false;
        // Without a current temperature the reading would have only a dash to show, so weather
        // depends on that key and not on the item's title.
        if (entry->entityKind == ChatEntityKind::weather)
            return resultMember(*item, "current_temp") != nullptr;
        return isShowableItem(*item, *entry);
    }
    case ChatResultShape::figures:
        return !readFigures(resultPayload(result, *entry)).isEmpty();
    case ChatResultShape::versions:
        // A limit of 1 stops at the first version that reads, which is enough to know that the
        // list is not empty.
        return !readVersions(resultPayload(result, *entry), 1).isEmpty();
    case ChatResultShape::confirmation:
        return false;
    }
    // Reached only by a value outside the enumeration, since every shape returns above.
    return false;
}

} // namespace assistant
