/*
 * Turns the server's JSON about links into model records and throws RecordReadError when the shape
 * or a word in it is not one it knows. The list readers check for an array and hand each element
 * to a single-record reader. That one checks for an object and its required keys, lets
 * models::fromJson fill the record, and then vets the state and verdict texts. No bad element is
 * skipped: one of them fails the whole reply.
 */
#include "app/features/links/state/link_readers.h"

namespace links {

namespace {

using models::RecordReadError;

// The size is passed along because a string_view need not end in a zero byte.
QString nameOf(std::string_view record)
{
    return QString::fromLatin1(record.data(), qsizetype(record.size()));
}

// Hands back its own argument, so the check can sit inside another call. The reference is valid
// just as long as the JSON passed in.
const Json &objectOf(const Json &value, std::string_view record)
{
    if (!value.is_object())
        throw RecordReadError(nameOf(record) + QStringLiteral(": expected an object, got ")
                              + QString::fromUtf8(value.type_name()));
    return value;
}

const Json &listOf(const Json &value, const char *what)
{
    if (!value.is_array())
        throw RecordReadError(QLatin1String(what) + QStringLiteral(": expected a list, got ")
                              + QString::fromUtf8(value.type_name()));
    return value;
}

} // namespace

// Tests presence, not type: a key holding null passes. All missing keys are gathered before
// throwing, so one error names them together, as in "RelationshipFeedbackResult: missing keys:
// applied".
void checkRequiredKeys(const Json &object, std::string_view record, const QStringList &keys)
{
    QStringList missing;
    for (const QString &key : keys)
        if (!object.contains(key.toStdString()))
            missing.append(key);
    if (!missing.isEmpty())
        throw RecordReadError(nameOf(record) + QStringLiteral(": missing keys: ")
                              + missing.join(QStringLiteral(", ")));
}

// The match is exact, so "Established" with a capital is refused. The text is returned unchanged.
QString readRelationshipState(const QString &value)
{
    if (value == QLatin1String("established") || value == QLatin1String("inferred"))
        return value;
    throw RecordReadError(QStringLiteral("Unknown relationship state: ") + value);
}

namespace {

// Compared as they stand: a graph reads ten thousand of each.
template<typename E>
std::optional<E> enumNamed(const QString &value)
{
    // QLatin1String merely wraps the entry's bytes, so no QString is allocated per comparison. An
    // unknown name gives nullopt, and the callers turn that into an error with their own wording.
    for (const auto &entry : models::EnumTraits<E>::entries)
        if (value == QLatin1String(entry.name.data(), qsizetype(entry.name.size())))
            return entry.value;
    return std::nullopt;
}

} // namespace

models::EdgeSourceKind readEdgeSourceKind(const QString &value)
{
    if (const auto kind = enumNamed<models::EdgeSourceKind>(value))
        return *kind;
    throw RecordReadError(QStringLiteral("Unknown edge source kind: ") + value);
}

models::EdgeTier readEdgeTier(const QString &value)
{
    if (const auto tier = enumNamed<models::EdgeTier>(value))
        return *tier;
    throw RecordReadError(QStringLiteral("Unknown edge tier: ") + value);
}

// An absent verdict and "neutral" both become nullopt, so code behind this reader has a single
// form of "no verdict" to handle. Any text besides "confirmed" and "rejected" throws.
std::optional<QString> readFeedbackVerdict(const std::optional<QString> &value)
{
    if (!value || *value == QLatin1String("neutral"))
        return std::nullopt;
    if (*value == QLatin1String("confirmed") || *value == QLatin1String("rejected"))
        return value;
    throw RecordReadError(QStringLiteral("Unknown feedback verdict: ") + *value);
}

// Only validates: it returns normally for a well-formed reply and throws otherwise, with no value
// passed on.
void checkRelationshipFeedbackResult(const Json &reply)
{
    constexpr std::string_view record = "RelationshipFeedbackResult";
    const Json &object = objectOf(reply, record);
    checkRequiredKeys(object, record, {QStringLiteral("applied")});
    // Missing and null count as the same here, but a present value of another type throws.
    const auto optionalText = [&](const char *key) -> std::optional<QString> {
        const Json *value = toolkit::json::member(object, key);
        if (!value || value->is_null())
            return std::nullopt;
        if (!value->is_string())
            throw RecordReadError(QStringLiteral("%1: %2 is not a text").arg(QLatin1String(record), QLatin1String(key)));
        return QString::fromStdString(value->get<std::string>());
    };
    // The state may be absent in this reply, unlike in a link or backlink, where its key is
    // required.
    if (const std::optional<QString> state = optionalText("relationship_state"))
        (void)readRelationshipState(*state);
    (void)readFeedbackVerdict(optionalText("verdict"));
    // The pointer can be used unchecked because checkRequiredKeys has already found the key. A
    // null "applied" gets past that test and is refused here.
    if (!toolkit::json::member(object, "applied")->is_boolean())
        throw RecordReadError(QStringLiteral("RelationshipFeedbackResult: applied is not a boolean"));
}

models::LinkedEntity linkedEntityFromJson(const Json &object)
{
    // Runs on the raw JSON before the conversion, so an absent feedback_verdict is an error of its
    // own, distinct from one sent as null.
    checkRequiredKeys(objectOf(object, models::LinkedEntity::kRecordName), models::LinkedEntity::kRecordName,
                      {QStringLiteral("relationship_state"), QStringLiteral("feedback_verdict")});
    models::LinkedEntity link = models::fromJson<models::LinkedEntity>(object);
    link.relationshipState = readRelationshipState(link.relationshipState);
    // Replaces the raw text, so a link sent with "neutral" leaves here with no verdict.
    link.feedbackVerdict = readFeedbackVerdict(link.feedbackVerdict);
    return link;
}

models::Backlink backlinkFromJson(const Json &object)
{
    checkRequiredKeys(objectOf(object, models::Backlink::kRecordName), models::Backlink::kRecordName,
                      {QStringLiteral("canonical_id"), QStringLiteral("stack_count"),
                       QStringLiteral("relationship_state"), QStringLiteral("feedback_verdict")});
    models::Backlink link = models::fromJson<models::Backlink>(object);
    link.relationshipState = readRelationshipState(link.relationshipState);
    link.feedbackVerdict = readFeedbackVerdict(link.feedbackVerdict);
    return link;
}

// Both members are checked before any link is read. A missing has_more throws instead of passing
// for a last page, which would end paging early without a sign.
EntityLinksPage linksPageFromJson(const Json &reply)
{
    const Json &object = objectOf(reply, "EntityLinksPage");
    const Json *links = toolkit::json::member(object, "links");
    const Json *more = toolkit::json::member(object, "has_more");
    if (!links || !links->is_array())
        throw RecordReadError(QStringLiteral("EntityLinksPage: links must be a list"));
    if (!more || !more->is_boolean())
        throw RecordReadError(QStringLiteral("EntityLinksPage: has_more must be a flag"));
    EntityLinksPage page;
    page.links = linkedEntitiesFromJson(*links);
    page.hasMore = more->get<bool>();
    return page;
}

// An empty array gives an empty list, whereas null or an object in its place throws.
QList<models::LinkedEntity> linkedEntitiesFromJson(const Json &reply)
{
    QList<models::LinkedEntity> out;
    for (const Json &element : listOf(reply, "LinkedEntity list"))
        out.append(linkedEntityFromJson(element));
    return out;
}

QList<models::Backlink> backlinksFromJson(const Json &reply)
{
    QList<models::Backlink> out;
    for (const Json &element : listOf(reply, "Backlink list"))
        out.append(backlinkFromJson(element));
    return out;
}

qint64 suggestionsCountFromJson(const Json &reply)
{
    const Json *count = toolkit::json::member(objectOf(reply, "SuggestionsCount"), "count");
    if (!count || !count->is_number())
        throw RecordReadError(QStringLiteral("SuggestionsCount: count must be a number"));
    // Any JSON number is accepted and its fraction cut off: 12.0 gives 12 and 3.7 gives 3.
    return qint64(count->get<double>());
}

} // namespace links
