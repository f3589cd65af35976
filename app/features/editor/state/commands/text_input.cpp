/*
 * Turns typing and inline marks into transactions, reading the editor state and never changing it.
 * insertText first lets deletingSelection queue the removal of a selected range, then queues the
 * text at the position that call returns. The style comes from the text around that position
 * through typingAttributes, unless a pending style replaces it. toggledPending builds that pending
 * style for a caret, while toggleMarkOverRange formats text that is already there.
 */
#include "app/features/editor/state/commands/text_input.h"

#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/commands/range_delete.h"

namespace editor::commands {

using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

document::Attributes typingAttributes(const document::Delta &text, qsizetype offset)
{
    document::Attributes attributes = text.attributesAt(offset);
    if (!attributes || !attributes->is_object())
        return attributes;
    static constexpr const char *chipKeys[] = {"mention", "tag", "priority"};
    bool chip = false;
    for (const char *key : chipKeys)
        chip = chip || attributes->contains(key);
    if (!chip)
        return attributes;
    // The attribute object is shared and immutable, so the chip keys are erased from a copy. If
    // nothing else remains, makeAttributes turns the empty object into null, the one form for
    // unstyled text.
    Json rest = *attributes;
    for (const char *key : chipKeys)
        rest.erase(key);
    return document::makeAttributes(std::move(rest));
}

std::optional<Transaction> insertText(const document::EditorState &state, const QString &text,
                                      const std::optional<Json> &pending)
{
    const auto &selection = state.selection();
    if (!selection)
        return std::nullopt;
    const Node &page = state.document().page();
    Transaction transaction;
    const Position at = deletingSelection(page, *selection, transaction);
    const Node *node = document::nodeAt(page, at.path);
    // The node is looked up in the page as it was before the queued deletion. A block without text
    // stops the command only at a caret; with a range the insertion is still queued, without
    // inherited attributes.
    if (!node || (!node->delta && selection->isCollapsed()))
        return std::nullopt;
    document::Attributes attributes = node->delta ? typingAttributes(*node->delta, at.offset) : nullptr;
    // A pending style replaces the inherited one entirely. An empty pending object therefore means
    // plain text, which differs from no pending style at all.
    if (pending)
        attributes = document::makeAttributes(*pending);
    transaction.add(Operation::insertText(at.path, at.offset, text, attributes));
    transaction.selectionAfter = Selection::caret({at.path, at.offset + text.size()});
    transaction.reason = QStringLiteral("typing");
    return transaction;
}

Json toggledPending(const document::EditorState &state, const std::optional<Json> &pending, const char *key)
{
    Json next = pending ? *pending : Json::object();
    const auto &selection = state.selection();
    const Node *node = selection ? state.document().nodeAt(selection->head.path) : nullptr;
    // The caret's own style is only the starting point when nothing is pending. At the end of bold
    // text, toggling "bold" yields an empty object, so the next insertText types plain.
    if (!pending && node && node->delta)
        if (const document::Attributes a = typingAttributes(*node->delta, selection->head.offset))
            next = *a;
    if (flagOf(next, key))
        next.erase(key);
    else
        next[key] = true;
    return next;
}

std::optional<Transaction> toggleMarkOverRange(const document::EditorState &state, const char *key)
{
    const auto &selection = state.selection();
    if (!selection || selection->isCollapsed())
        return std::nullopt;
    const Node &page = state.document().page();
    struct Range {
        Path path;
        qsizetype from;
        qsizetype to;
        const Node *node;
    };
    std::vector<Range> ranges;
    for (const Path &path : document::blocksInSelection(page, *selection)) {
        const Node *node = document::nodeAt(page, path);
        if (!node || !node->delta)
            continue;
        // Only the first and last blocks are cut by the selection's offsets; blocks between them
        // count from 0 to their full length.
        const qsizetype from = path == selection->start().path ? selection->start().offset : 0;
        const qsizetype to = path == selection->end().path ? selection->end().offset : node->textLength();
        if (to > from)
            ranges.push_back({path, from, to, node});
    }
    // On unless the whole range carries it already.
    bool all = true;
    for (const Range &range : ranges) {
        const document::Delta part = range.node->delta->slice(range.from, range.to - range.from);
        // One run without attributes, or without the mark, is enough to turn the mark on
        // everywhere.
        for (const auto &run : part.runs())
            all = all && run.attributes && flagOf(*run.attributes, key);
    }
    Transaction t;
    // A null value tells Delta::format to remove the key, so switching off leaves no false flag
    // behind. Formatting moves no text, so the selection can be kept as it is.
    for (const Range &range : ranges)
        t.add(Operation::formatText(range.path, range.from, range.to - range.from, Json{{key, all ? Json() : Json(true)}}));
    t.selectionAfter = selection;
    return t;
}

} // namespace editor::commands
