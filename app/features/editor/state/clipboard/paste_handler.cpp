/*
 * Turns one clipboard read into a paste by trying the richest form first. An own payload or HTML
 * that fails to decode or is not inserted gives way to the next form, down to plain lines. Blocks
 * from the payload, HTML and markdown go through preparePastedBlocks before the caller's inserter
 * gets them. The returned outcome names the form that was used, or nothing when there was no text
 * to fall back on.
 */
#include "app/features/editor/state/clipboard/paste_handler.h"

#include "app/features/editor/state/clipboard/blocks_format.h"
#include "app/features/editor/state/clipboard/error_name.h"
#include "app/features/editor/state/clipboard/html_import.h"
#include "app/features/editor/state/document/markdown_reader.h"
#include "toolkit/log/log.h"

namespace editor::clipboard {

bool preparePastedBlocks(document::NodeList &blocks)
{
    // Trimming comes first: a paste of nothing but empty paragraphs ends with no blocks and is
    // refused before any link is looked at.
    trimEmptyEdgeBlocks(blocks);
    if (blocks.empty())
        return false;
    for (auto &block : blocks)
        sanitizePastedLinks(*block);
    return true;
}

PasteOutcome choosePaste(const std::optional<QString> &blocksPayload, const std::optional<QString> &html,
                         const std::optional<QString> &plainText, const BlockInserter &insert)
{
    const auto prepared = [&insert](document::NodeList blocks) {
        // The && keeps insert from being called with an empty list.
        return preparePastedBlocks(blocks) && insert(std::move(blocks));
    };
    if (auto blocks = EditorBlocksFormat::decode(blocksPayload)) {
        bool pasted = false;
        try {
            pasted = prepared(std::move(*blocks));
        } catch (const std::exception &error) {
            appLog(QStringLiteral("EditorPasteHandler: blocks replay failed: ") + errorTypeName(error));
        }
        if (pasted)
            return PasteOutcome::internal;
    }
    if (html && !html->isEmpty()) {
        document::NodeList blocks;
        try {
            // When this throws, blocks stays empty and the tests below lead on to the plain text.
            blocks = htmlToBlocks(*html);
        } catch (const std::exception &error) {
            appLog(QStringLiteral("EditorPasteHandler: clipboard html decode failed: ") + errorTypeName(error));
        }
        // A lone picture from HTML is left to the picture or text on the clipboard beside it.
        const bool loneImage = blocks.size() == 1 && blocks.front()->type == "image";
        if (!blocks.empty() && !loneImage && prepared(std::move(blocks)))
            return PasteOutcome::html;
    }
    if (!plainText || plainText->isEmpty())
        return PasteOutcome::nothing;
    if (looksLikeMarkdown(*plainText)) {
        try {
            document::Document parsed = document::decodeMarkdownToDocument(plainText->toUtf8());
            document::NodeList blocks;
            // The parsed document owns its tree, so the blocks are cloned out of it.
            for (const auto &block : parsed.page().children)
                blocks.push_back(block->clone());
            prepared(std::move(blocks));
            return PasteOutcome::markdown;
        } catch (const std::exception &error) {
            appLog(QStringLiteral("EditorPasteHandler: markdown read failed (continuing): ") + errorTypeName(error));
        }
    }
    // These skip preparePastedBlocks, so blank lines at either end stay as empty paragraphs.
    insert(plainTextLines(*plainText));
    return PasteOutcome::plainText;
}

QString pastedImageFileName(const QString &extension, qint64 msSinceEpoch)
{
    return QStringLiteral("pasted_") + QString::number(msSinceEpoch) + QStringLiteral(".") + extension;
}

} // namespace editor::clipboard
