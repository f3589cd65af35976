#include "app/core/services/version_diff.h"

#include <algorithm>
#include <string>

namespace services {

namespace {

using toolkit::json::member;

// The top-level blocks, moved out of the document.
std::vector<Json> blocksOf(Json parsed)
{
    std::vector<Json> blocks;
    // A bare list is the older delta format, which has no blocks.
    if (!parsed.is_object())
        return blocks;
    const auto document = parsed.find("document");
    if (document == parsed.end() || !document->is_object())
        return blocks;
    const auto children = document->find("children");
    if (children == document->end() || !children->is_array())
        return blocks;
    blocks.reserve(children->size());
    for (Json &child : *children)
        if (child.is_object())
            blocks.push_back(std::move(child));
    return blocks;
}

std::vector<Json> topLevelBlocks(const std::optional<QString> &content)
{
    if (!content || content->isEmpty())
        return {};
    std::optional<Json> parsed = toolkit::json::tryParse(content->toUtf8());
    return parsed ? blocksOf(std::move(*parsed)) : std::vector<Json>();
}

std::string textOf(const Json *value)
{
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string nameOf(const Json *attributes, std::string_view key)
{
    const Json *entry = member(*attributes, key);
    return entry && entry->is_object() ? textOf(member(*entry, "name")) : std::string();
}

std::string levelText(const Json &level)
{
    if (level.is_number_integer())
        return std::to_string(level.get<std::int64_t>());
    if (level.is_number())
        return QString::number(level.get<double>()).toStdString();
    if (level.is_string())
        return level.get<std::string>();
    return toolkit::json::dump(level);
}

// What of a block counts for the comparison: its type, its text with mentions and tags by
// name only (other formatting is ignored), its tick and its heading level. Kept in UTF-8: the
// texts are only compared.
std::string comparisonText(const Json &block)
{
    const std::string type = textOf(member(block, "type"));
    std::string text = type + ':';
    if (type == "divider")
        return text + "---";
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
                text += '@' + nameOf(attributes, "mention");
            else if (hasAttributes && member(*attributes, "tag"))
                text += '#' + nameOf(attributes, "tag");
            else
                text += insert->get_ref<const std::string &>();
        }
    }
    if (const Json *checked = member(*data, "checked"); checked && checked->is_boolean())
        text += checked->get<bool>() ? "[x]" : "[ ]";
    if (const Json *level = member(*data, "level"); level && !level->is_null())
        text += 'h' + levelText(*level);
    return text;
}

VersionBlockDiff compareBlocks(bool titleChanged, std::vector<Json> versionBlocks, const std::vector<Json> &currentBlocks)
{
    VersionBlockDiff diff;
    diff.titleChanged = titleChanged;
    diff.versionBlocks = std::move(versionBlocks);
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

} // namespace

VersionBlockDiff versionBlockDiff(const std::optional<QString> &currentContent,
                                  const std::optional<QString> &currentTitle,
                                  const std::optional<QString> &versionContent,
                                  const std::optional<QString> &versionTitle)
{
    return compareBlocks(versionTitle != currentTitle, topLevelBlocks(versionContent), topLevelBlocks(currentContent));
}

VersionBlockDiff versionBlockDiffOfDocument(const std::optional<QString> &currentContent,
                                  const std::optional<QString> &currentTitle, Json versionDocument,
                                  const std::optional<QString> &versionTitle)
{
    return compareBlocks(versionTitle != currentTitle, blocksOf(std::move(versionDocument)),
                         topLevelBlocks(currentContent));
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
