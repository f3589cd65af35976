/*
 * Turns two parsed import replies into typed values and refuses a reply that doesn't have the
 * expected shape. Both decoders go from the outer object inwards and stop at the first mismatch by
 * throwing through unreadable(), so a caller gets a complete result or an exception, not a
 * half-read one. Id lists become sets for lookup by kind, while batch results stay in a list
 * because their order matters. A batch result must also agree with itself: its outcome has to be
 * the one outcomeOf() gives for its reason.
 */
#include "app/features/data_import/state/import_replies.h"

#include "app/core/api/api_error.h"

namespace data_import {

namespace {

using models::ImportItemOutcome;
using models::ImportItemReason;
using toolkit::json::Json;

// Being noreturn, this lets the callers use a found iterator or optional right after their check
// without an else branch. A detail reads like "ImportApi.createBatch: result 2 is not an object".
[[noreturn]] void unreadable(const char *call, const QString &detail)
{
    throw api::ApiRequestError::unreadable(QString::fromLatin1(call) + QStringLiteral(": ") + detail);
}

// A string is taken without its quotes, since dump() would add them and the id would no longer
// match. Other values use their JSON text, so the number 42 becomes "42".
QString printed(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The outcome a reason must come with.
ImportItemOutcome outcomeOf(ImportItemReason reason)
{
    switch (reason) {
    case ImportItemReason::created: return ImportItemOutcome::created;
    case ImportItemReason::alreadyImported:
    case ImportItemReason::duplicateInBatch: return ImportItemOutcome::skipped;
    case ImportItemReason::invalid:
    case ImportItemReason::referenceNotFound:
    case ImportItemReason::parentFailed: return ImportItemOutcome::failed;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn about a newly added reason.
    return ImportItemOutcome::failed;
}

} // namespace

// Returns a reference into this object, so it must not outlive the ImportKnownIds it came from.
const QSet<QString> &ImportKnownIds::of(models::ImportEntityType type) const
{
    // Static because a reference to it is returned and has to stay valid after the call.
    static const QSet<QString> none;
    switch (type) {
    case models::ImportEntityType::area: return areas;
    case models::ImportEntityType::project: return projects;
    case models::ImportEntityType::section: return sections;
    case models::ImportEntityType::note: return notes;
    case models::ImportEntityType::task: return tasks;
    case models::ImportEntityType::tag: return none;
    }
    return none;
}

ImportKnownIds decodeKnownIds(const Json &reply)
{
    constexpr char call[] = "ImportApi.fetchExternalIds";
    if (!reply.is_object())
        unreadable(call, QStringLiteral("the reply is not an object"));
    ImportKnownIds known;
    // A missing key leaves its set empty, but a key that is present with null or another non-list
    // value fails. Repeated ids collapse in the set.
    const auto read = [&](const char *key, QSet<QString> &into) {
        const auto found = reply.find(key);
        if (found == reply.end())
            return;
        if (!found->is_array())
            unreadable(call, QStringLiteral("\"") + QString::fromLatin1(key) + QStringLiteral("\" is not a list"));
        for (const Json &element : *found)
            into.insert(printed(element));
    };
    read("areas", known.areas);
    read("projects", known.projects);
    read("sections", known.sections);
    read("notes", known.notes);
    read("tasks", known.tasks);
    return known;
}

QList<ImportItemResult> decodeBatchResults(const Json &reply)
{
    constexpr char call[] = "ImportApi.createBatch";
    if (!reply.is_object())
        unreadable(call, QStringLiteral("the reply is not an object"));
    const auto results = reply.find("results");
    if (results == reply.end() || !results->is_array())
        unreadable(call, QStringLiteral("\"results\" is not a list"));
    QList<ImportItemResult> read;
    read.reserve(qsizetype(results->size()));
    for (std::size_t i = 0; i < results->size(); ++i) {
        const Json &element = (*results)[i];
        // The index counts from 0, so "result 0" is the first element.
        const QString at = QStringLiteral("result ") + QString::number(i);
        if (!element.is_object())
            unreadable(call, at + QStringLiteral(" is not an object"));
        const auto text = [&](const char *key) {
            const auto found = element.find(key);
            if (found == element.end() || !found->is_string())
                unreadable(call, at + QStringLiteral(": \"") + QString::fromLatin1(key) + QStringLiteral("\" is not a text"));
            return QString::fromStdString(found->get<std::string>());
        };
        ImportItemResult result;
        result.externalId = text("external_id");
        // Both texts are fetched before either is interpreted, so a missing outcome is reported
        // ahead of an unknown reason.
        const QString outcome = text("outcome");
        const QString reason = text("reason");
        const auto message = element.find("message");
        // A missing message and a null one both leave the optional unset; an empty string is kept
        // as a message.
        if (message != element.end() && !message->is_null()) {
            if (!message->is_string())
                unreadable(call, at + QStringLiteral(": \"message\" is not a text or null"));
            result.message = QString::fromStdString(message->get<std::string>());
        }
        // The reason is looked at before the outcome.
        const std::optional<ImportItemReason> knownReason = models::enumFromWire<ImportItemReason>(reason.toStdString());
        if (!knownReason)
            unreadable(call, QStringLiteral("unknown item reason \"") + reason + u'"');
        const std::optional<ImportItemOutcome> knownOutcome = models::enumFromWire<ImportItemOutcome>(outcome.toStdString());
        if (!knownOutcome)
            unreadable(call, QStringLiteral("unknown item outcome \"") + outcome + u'"');
        // For example, "skipped" with the reason for a created item fails here, and the results
        // read so far are discarded with it.
        if (*knownOutcome != outcomeOf(*knownReason))
            unreadable(call, QStringLiteral("outcome \"") + outcome + QStringLiteral("\" contradicts reason \"") + reason + u'"');
        result.outcome = *knownOutcome;
        result.reason = *knownReason;
        read.append(std::move(result));
    }
    return read;
}

} // namespace data_import
