#include "app/core/services/version_diff.h"

#include <algorithm>

namespace services {

namespace {

using toolkit::json::member;

std::vector<Json> topLevelBlocks(const std::optional<QString> &content)
{
    std::vector<Json> blocks;
    if (!content || content->isEmpty())
        return blocks;
    const std::optional<Json> parsed = toolkit::json::tryParse(content->toUtf8());
    // A bare list is the older delta format, which has no blocks.
    if (!parsed || !parsed->is_object())
        return blocks;
    const Json *document = member(*parsed, "document");
    if (!document || !document->is_object())
        return blocks;
    const Json *children = member(*document, "children");
    if (!children || !children->is_array())
        return blocks;
    for (const Json &child : *children)
        if (child.is_object())
            blocks.push_back(child);
    return blocks;
}

QString textOf(const Json *value)
{
    return value && value->is_string() ? toolkit::json::toQString(value->get<std::string>())
                                       : QString();
}

QString nameOf(const Json *attributes, std::string_view key)
{
    const Json *entry = member(*attributes, key);
    return entry && entry->is_object() ? textOf(member(*entry, "name")) : QString();
}

QString levelText(const Json &level)
{
    if (level.is_number_integer())
        return QString::number(level.get<std::int64_t>());
    if (level.is_number())
        return QString::number(level.get<double>());
    if (level.is_string())
        return toolkit::json::toQString(level.get<std::string>());
    return toolkit::json::toQString(toolkit::json::dump(level));
}

// What of a block counts for the comparison: its type, its text with mentions and tags by
// name only (other formatting is ignored), its tick and its heading level.
QString comparisonText(const Json &block)
{
    const QString type = textOf(member(block, "type"));
    QString text = type + QLatin1Char(':');
    if (type == QLatin1String("divider"))
        return text + QStringLiteral("---");
    const Json *data = member(block, "data");
    if (!data || !data->is_object())
        return text;
    if (const Json *delta = member(*data, "delta"); delta && delta->is_array()) {
        for (const Json &op : *delta) {
            if (!op.is_object())
                continue;
            const Json *insert = member(op, "insert");
            if (!insert || !insert->is_string())
                continue;
            const Json *attributes = member(op, "attributes");
            const bool hasAttributes = attributes && attributes->is_object();
            if (hasAttributes && member(*attributes, "mention"))
                text += QLatin1Char('@') + nameOf(attributes, "mention");
            else if (hasAttributes && member(*attributes, "tag"))
                text += QLatin1Char('#') + nameOf(attributes, "tag");
            else
                text += toolkit::json::toQString(insert->get<std::string>());
        }
    }
    if (const Json *checked = member(*data, "checked"); checked && checked->is_boolean())
        text += checked->get<bool>() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (const Json *level = member(*data, "level"); level && !level->is_null())
        text += QLatin1Char('h') + levelText(*level);
    return text;
}

} // namespace

VersionBlockDiff versionBlockDiff(const std::optional<QString> &currentContent,
                                  const std::optional<QString> &currentTitle,
                                  const std::optional<QString> &versionContent,
                                  const std::optional<QString> &versionTitle)
{
    VersionBlockDiff diff;
    diff.titleChanged = versionTitle != currentTitle;
    diff.versionBlocks = topLevelBlocks(versionContent);
    const std::vector<Json> currentBlocks = topLevelBlocks(currentContent);
    const std::size_t n = std::max(diff.versionBlocks.size(), currentBlocks.size());
    diff.entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= diff.versionBlocks.size())
            diff.entries.push_back(BlockDiffStatus::removed);
        else if (i >= currentBlocks.size())
            diff.entries.push_back(BlockDiffStatus::added);
        else if (comparisonText(diff.versionBlocks[i]) == comparisonText(currentBlocks[i]))
            diff.entries.push_back(BlockDiffStatus::unchanged);
        else
            diff.entries.push_back(BlockDiffStatus::modified);
    }
    return diff;
}

void computeTaskVersionDiff(VersionPreviewState &sheet, const models::TaskVersionDetail &version,
                            const std::optional<QList<models::Task>> &activeTasks)
{
    if (!activeTasks)
        return;
    const auto it = std::find_if(activeTasks->begin(), activeTasks->end(),
                                 [&](const models::Task &t) { return t.id == sheet.entityId; });
    if (it == activeTasks->end())
        return;
    sheet.diff = versionBlockDiff(it->descriptionDelta, it->title, version.descriptionDelta,
                                  version.title);
}

} // namespace services
