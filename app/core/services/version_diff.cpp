/*
 * Compares two documents block by block at equal positions and reports a status for each position.
 * Both entry points reduce their input to lists of top-level blocks and hand them to
 * compareBlocks; they differ only in whether the version still has to be parsed. Unreadable
 * content becomes an empty list on the way, so the comparison itself has no error path.
 * computeTaskVersionDiff supplies the current side from the active tasks.
 */
#include "app/core/services/version_diff.h"

#include "app/models/note_document_text.h"
#include "app/models/task.h"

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
    // Children that are not objects are dropped and later blocks move up: an object, a number and
    // an object give two blocks, at positions 0 and 1.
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

// Statuses are seen from the version: with 3 version blocks and 2 current ones, position 2 is
// added; the other way round it is removed. Blocks are not realigned, so one inserted at the top
// can mark those after it as modified.
VersionBlockDiff compareBlocks(bool titleChanged, std::vector<Json> versionBlocks, const std::vector<Json> &currentBlocks)
{
    VersionBlockDiff diff;
    diff.titleChanged = titleChanged;
    diff.versionBlocks = std::move(versionBlocks);
    // Sizes are read from diff, as the parameter has been moved from. entries can be longer than
    // versionBlocks: a removed position has no version block to index.
    const std::size_t n = std::max(diff.versionBlocks.size(), currentBlocks.size());
    diff.entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= diff.versionBlocks.size())
            diff.entries.push_back(BlockDiffStatus::removed);
        else if (i >= currentBlocks.size())
            diff.entries.push_back(BlockDiffStatus::added);
        else if (models::blockSignature(diff.versionBlocks[i]) == models::blockSignature(currentBlocks[i]))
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
    // The titles are compared as optionals, so a missing title and an empty one count as a change.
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
    // Both early returns leave sheet.diff untouched; a value already there is not cleared.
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
