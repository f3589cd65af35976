/*
 * Turns knowledge entries and patches into the labels, colours and lists that the screens show.
 * The functions keep no state and read no clock; compactAgeLabel is given the present moment.
 * patchTargetOf rebuilds a held entry as JSON and passes it to formatProposedContent, so both
 * texts come from one writer. Operations are compared in lower case, and an unknown operation or
 * stored category gets a neutral result.
 */
#include "app/features/knowledge/state/knowledge_rules.h"

#include <algorithm>
#include <cmath>

namespace knowledge {

using models::KnowledgeCategory;

// There is no default case, so a compiler that warns about switches can point out a category
// without a label. A value outside the enum gives an empty string.
QString categoryLabel(KnowledgeCategory category)
{
    switch (category) {
    case KnowledgeCategory::personal: return QStringLiteral("Personal");
    case KnowledgeCategory::preferences: return QStringLiteral("Preferences");
    case KnowledgeCategory::work: return QStringLiteral("Work");
    case KnowledgeCategory::people: return QStringLiteral("People");
    case KnowledgeCategory::projects: return QStringLiteral("Projects");
    case KnowledgeCategory::interests: return QStringLiteral("Interests");
    case KnowledgeCategory::schedule: return QStringLiteral("Schedule");
    case KnowledgeCategory::context: return QStringLiteral("Context");
    }
    return {};
}

// Reads the traits table, so a category added there appears by itself, while categoryLabel needs a
// new case.
QList<KnowledgeCategory> allCategories()
{
    QList<KnowledgeCategory> out;
    for (const auto &entry : models::EnumTraits<KnowledgeCategory>::entries)
        out.append(entry.value);
    return out;
}

// The upper limit is exclusive and the lower one inclusive: 0.8 and 0.5 are both amber.
QColor confidenceColor(double confidence)
{
    if (confidence > 0.8)
        return QColor(0x7A, 0x85, 0x60);
    if (confidence >= 0.5)
        return QColor(0xD9, 0x9C, 0x3B);
    return QColor(0xB0, 0x43, 0x2A); // below 0.5, and NaN, which no comparison holds for
}

// Rounds to the nearest whole number and doesn't clamp, so 0.876 gives 88 and 1.2 gives 120. NaN
// and infinity give 0, since std::lround has no defined result for them. Rounding can hide the
// colour limit: 0.796 and 0.804 both read 80, the first in amber and the second in green.
int confidencePercent(double confidence)
{
    return std::isfinite(confidence) ? int(std::lround(confidence * 100)) : 0;
}

// Shows the largest unit that fits and cuts off the remainder, so 119 seconds read "1m ago".
// Months count as 30 days and years as 365, each starting one day past that: 30 days give "30d
// ago", 31 give "1mo ago", 365 give "12mo ago" and 366 give "1y ago".
QString compactAgeLabel(const toolkit::time::Timestamp &moment, const toolkit::time::Timestamp &now)
{
    const std::int64_t micros = moment.microsecondsUntil(now);
    if (micros <= 0)
        return QStringLiteral("just now");
    const std::int64_t minutes = micros / (60 * 1000000LL);
    const std::int64_t hours = minutes / 60;
    const std::int64_t days = hours / 24;
    if (days > 365)
        return QString::number(days / 365) + QStringLiteral("y ago");
    if (days > 30)
        return QString::number(days / 30) + QStringLiteral("mo ago");
    if (days > 0)
        return QString::number(days) + QStringLiteral("d ago");
    if (hours > 0)
        return QString::number(hours) + QStringLiteral("h ago");
    if (minutes < 1)
        return QStringLiteral("just now");
    return QString::number(minutes) + QStringLiteral("m ago");
}

// Keeps the order of the given list. Spaces inside the query count, so "red car" doesn't find "red
// sports car".
QList<models::KnowledgeEntity> filteredEntities(const QList<models::KnowledgeEntity> &entities,
                                                std::optional<KnowledgeCategory> category, const QString &query)
{
    const QString needle = query.trimmed();
    QList<models::KnowledgeEntity> out;
    for (const models::KnowledgeEntity &entity : entities) {
        if (category && entity.category != *category)
            continue;
        if (!needle.isEmpty() && !entity.subject.contains(needle, Qt::CaseInsensitive)
            && !entity.content.contains(needle, Qt::CaseInsensitive))
            continue;
        out.append(entity);
    }
    return out;
}

QString emptyListLine(std::optional<KnowledgeCategory> category)
{
    if (!category)
        return QStringLiteral("No knowledge yet");
    return QStringLiteral("No ") + categoryLabel(*category).toLower() + QStringLiteral(" knowledge");
}

namespace {

// A string is given bare, since dumping it would add quotes and escapes. Other values appear as
// their JSON text.
QString plainText(const toolkit::json::Json &value)
{
    if (value.is_string())
        return toolkit::json::toQString(value.get_ref<const std::string &>());
    return toolkit::json::toQString(toolkit::json::dump(value));
}

} // namespace

// A missing field gives no line, so an empty object gives an empty string. The entity type is
// written only beside a category: "work" with "skill" gives "Type: work / skill", and a type alone
// gives nothing.
QString formatProposedContent(const models::JsonObject &content)
{
    QString out;
    const auto line = [&out](const QString &text) { out += text + QLatin1Char('\n'); };
    if (const auto *category = content.value("category")) {
        if (const auto *type = content.value("entity_type"))
            line(QStringLiteral("Type: ") + plainText(*category) + QStringLiteral(" / ") + plainText(*type));
        else
            line(QStringLiteral("Category: ") + plainText(*category));
    }
    if (const auto *subject = content.value("subject"))
        line(QStringLiteral("Subject: ") + plainText(*subject));
    // Attributes that aren't an object have no keys to list, and an empty object would leave the
    // heading alone, so both are left out.
    if (const auto *attributes = content.value("attributes"); attributes && attributes->is_object()
                                                              && !attributes->empty()) {
        line(QStringLiteral("Attributes:"));
        for (auto it = attributes->begin(); it != attributes->end(); ++it)
            line(QStringLiteral("  ") + toolkit::json::toQString(it.key()) + QStringLiteral(": ")
                 + plainText(it.value()));
    }
    if (const auto *text = content.value("content"))
        line(QStringLiteral("Content: ") + plainText(*text));
    // Takes off the newline that ends the last line.
    return out.trimmed();
}

std::optional<PatchTarget> patchTargetOf(const models::KnowledgePatch &patch,
                                         const QList<models::KnowledgeEntity> *entries)
{
    const QString operation = patch.operation.toLower();
    const bool deletes = operation == QLatin1String("delete");
    // A create has no present entry to show, even when the patch names an id.
    if ((!deletes && operation != QLatin1String("update")) || !patch.entityId)
        return std::nullopt;
    PatchTarget target{deletes ? QStringLiteral("To delete:") : QStringLiteral("Current:"), {}};
    // Null and empty differ: null means the entries are still loading, while an empty list is
    // loaded and leads to the text for a missing entry.
    if (!entries) {
        target.text = QStringLiteral("Loading the entry…");
        return target;
    }
    const auto found = std::find_if(entries->begin(), entries->end(),
                                    [&](const models::KnowledgeEntity &e) { return e.id == *patch.entityId; });
    if (found == entries->end()) {
        target.text = QStringLiteral("This entry is no longer there.");
        return target;
    }
    // Written in the proposed content's own lines, so the two boxes read alike.
    toolkit::json::Json entry = {{"category", std::string(models::enumWire(found->category))}, {"subject", found->subject.toStdString()}};
    // Left out when empty, so that the formatter writes "Category: work" and not "Type: work / ".
    if (!found->entityType.isEmpty())
        entry["entity_type"] = found->entityType.toStdString();
    if (!found->attributes.isEmpty())
        entry["attributes"] = found->attributes.json();
    entry["content"] = found->content.toStdString();
    target.text = formatProposedContent(models::JsonObject(std::move(entry)));
    return target;
}

OperationChip operationChip(const QString &operation)
{
    const QString lower = operation.toLower();
    if (lower == QLatin1String("create"))
        return {QStringLiteral("New Knowledge"), QColor(0x7A, 0x85, 0x60), QStringLiteral("add")};
    if (lower == QLatin1String("update"))
        return {QStringLiteral("Update"), QColor(0x3E, 0x57, 0x66), QStringLiteral("edit")};
    if (lower == QLatin1String("delete"))
        return {QStringLiteral("Delete"), QColor(0xB0, 0x43, 0x2A), QStringLiteral("delete")};
    // An unknown operation is shown as received, with its own capitals.
    return {operation, QColor(0x8A, 0x91, 0x99), QStringLiteral("help")};
}

std::optional<KnowledgeCategory> categoryFilterOf(const std::optional<QString> &stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    return models::enumFromWire<KnowledgeCategory>(stored->toStdString());
}

QString clearedMessage(qint64 count)
{
    return QStringLiteral("Cleared ") + QString::number(count) + QStringLiteral(" knowledge ")
           + (count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

} // namespace knowledge
