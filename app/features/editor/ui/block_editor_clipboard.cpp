// The block editor's clipboard, links and context menu: copy, cut and paste through the editor's
// clipboard, the link commands and link taps, and the menu a secondary click opens.

#include "app/features/editor/ui/block_editor_view.h"

#include "app/components/focus/ui/editing_text.h"
#include "app/core/services/external_link.h"
#include "app/features/editor/state/clipboard/copy_content.h"
#include "app/features/editor/state/clipboard/editor_links.h"
#include "app/features/editor/state/clipboard/error_name.h"
#include "app/features/editor/state/clipboard/html_import.h"
#include "app/features/editor/state/clipboard/paste_handler.h"
#include "app/features/editor/state/clipboard/system_editor_clipboard.h"
#include "app/features/editor/state/commands/range_delete.h"
#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/editor_context_menu.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QContextMenuEvent>
#include <QDateTime>

namespace editor {

using document::Node;
using document::Position;
using document::Selection;
using document::Transaction;

namespace clipboard_view_detail {

// Writes the content; false (logged) when the clipboard refused it.
bool writeContent(const clipboard::EditorClipboardContent &content)
{
    try {
        clipboard::SystemEditorClipboard::write(content);
        return true;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("EditorCopyHandler: clipboard write failed: ") + clipboard::errorTypeName(error));
        return false;
    }
}

// Both parameters are taken by value because the callers start this coroutine detached and return
// at once; the frame must own the list and the toast across each suspension.
QCoro::Task<> openLinksInTurn(QStringList links, services::ErrorToast toast)
{
    for (const QString &link : links) {
        const auto url = clipboard::parseOpenableUrl(link);
        // A link that doesn't parse is reported and skipped, so the links after it still open. The
        // toast callback may be empty.
        if (!url) {
            if (toast)
                toast(QStringLiteral("This link type can't be opened."), services::kExternalLinkToastDuration);
            continue;
        }
        auto opening = services::openExternalLink(toast, *url);
        // The loop resumes when this opening has finished, so two links are never being opened at
        // the same time.
        co_await std::move(opening);
    }
}

} // namespace clipboard_view_detail

using namespace clipboard_view_detail;

// The result tells keyPressEvent whether the key was used, not whether the copy worked: false
// means there was no range to copy, and a failure that was logged still gives true.
bool BlockEditorView::copySelection()
{
    const auto &selection = m_controller->state().selection();
    if (!selection || selection->isCollapsed())
        return false;
    try {
        const auto content = clipboard::buildClipboardContent(m_controller->state().document().page(), selection);
        // Empty content is not written, which leaves what the clipboard already holds in place.
        if (content && !clipboard::isClipboardContentEmpty(*content))
            writeContent(*content);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("EditorCopyHandler: copy failed: ") + clipboard::errorTypeName(error));
    }
    return true;
}

// Builds the content, writes it, and deletes last. Unlike copySelection it accepts a caret, for
// which deleteForCut removes the whole block.
bool BlockEditorView::cutSelection()
{
    // Held as a copy, not a reference, because it is compared with the controller's current
    // selection before the deletion.
    const auto selection = m_controller->state().selection();
    if (!selection || m_options.readOnly)
        return false;
    try {
        const auto content = clipboard::buildClipboardContent(m_controller->state().document().page(), selection);
        if (!content)
            return true;
        // Empty content skips the write through the short circuit and still goes on to the
        // deletion; a failed write stops the cut here.
        if (!clipboard::isClipboardContentEmpty(*content) && !writeContent(*content))
            return true; // nothing is removed that did not reach the clipboard
    } catch (const std::exception &error) {
        appLog(QStringLiteral("EditorCopyHandler: cut failed: ") + clipboard::errorTypeName(error));
        return true;
    }
    // Deletes just when the selection is still the one whose content was written; otherwise the
    // cut ends as a copy.
    if (m_controller->state().selection() == selection)
        deleteForCut();
    return true;
}

// A clipboard without text and a failed read both give an empty string, which pastePlainText
// treats as nothing to insert.
QString BlockEditorView::pastedPlainText() const
{
    try {
        return clipboard::SystemEditorClipboard::read().plainText.value_or(QString());
    } catch (const std::exception &error) {
        appLog(QStringLiteral("EditorPasteHandler: clipboard read failed: ") + clipboard::errorTypeName(error));
        return {};
    }
}

bool BlockEditorView::pasteFromClipboard()
{
    if (!m_controller->state().selection() || m_options.readOnly)
        return false;
    clipboard::EditorClipboardRead read;
    try {
        read = clipboard::SystemEditorClipboard::read();
    } catch (const std::exception &error) {
        // A failed read still consumes the key; the document is left as it was.
        appLog(QStringLiteral("EditorPasteHandler: clipboard read failed: ") + clipboard::errorTypeName(error));
        return true;
    }
    // The callback lets choosePaste insert blocks through pasteBlocks, whose bool reports whether
    // they went in. The other forms of the content are passed along so that it can pick among
    // them.
    const auto outcome = clipboard::choosePaste(read.blocksPayload, clipboard::extractClipboardHtmlFragment(read.html),
                                                read.plainText,
                                                [this](document::NodeList blocks) { return pasteBlocks(std::move(blocks)); });
    // An image is the last resort: it is looked at when nothing else was pasted and the host has
    // set a handler for it.
    if (outcome != clipboard::PasteOutcome::nothing || !m_options.onImagePasted)
        return true;
    try {
        // readImage is a callable that may be unset. It is called this late so that pastes settled
        // above don't fetch the image.
        const auto image = read.readImage ? read.readImage() : std::nullopt;
        if (image && !image->bytes.isEmpty())
            m_options.onImagePasted(image->bytes, clipboard::pastedImageFileName(image->extension,
                                                                                 QDateTime::currentMSecsSinceEpoch()));
    } catch (const std::exception &error) {
        appLog(QStringLiteral("EditorPasteHandler: clipboard image paste failed: ") + clipboard::errorTypeName(error));
    }
    return true;
}

// False means no blocks went in. Otherwise the paste is one transaction where possible, or two
// when the range's first block can't take the pasted content.
bool BlockEditorView::pasteBlocks(document::NodeList blocks)
{
    const auto selection = m_controller->state().selection();
    if (!selection || m_options.readOnly || blocks.empty())
        return false;
    const Node &page = m_controller->state().document().page();
    // A cell holds one paragraph: blocks pasted there go in as their lines.
    if (document::isInsideTable(page, selection->start().path) || document::isInsideTable(page, selection->end().path)) {
        QStringList lines;
        for (const auto &block : blocks)
            if (block->delta)
                lines << block->delta->plainText();
        return pastePlainText(lines.join(QLatin1Char('\n')));
    }
    Transaction t;
    // Adds the operations that remove the range to t and returns the position where the caret
    // stands afterwards. Nothing changes in the document until t is applied.
    const Position at = commands::deletingSelection(page, *selection, t);
    const Node *first = document::nodeAt(page, selection->start().path);
    // In place means the block at the start of the range survives as a text block to paste into. A
    // range from the middle of one paragraph into the next qualifies; one that starts on a block
    // without a delta, or on a table, does not.
    const bool inPlace = selection->isCollapsed() || (first && first->delta && first->type != "table");
    if (!inPlace) {
        // The range's first block goes with the range: delete it on its own, then paste.
        t.selectionAfter = Selection::caret(at);
        t.reason = QStringLiteral("paste");
        applyEdit(std::move(t));
        // The selection is now a caret, so this second pass takes the in-place way and doesn't
        // come back here. The blocks are still whole, as nothing above has moved them.
        return pasteBlocks(std::move(blocks));
    }
    // Where the caret block stands once the range is gone.
    document::Document after(page.clone(true));
    if (!selection->isCollapsed()) {
        // The deletion is worked out a second time into a probe and run on the clone. The plan
        // then sees the page as t's own deletions will leave it, while the real document stays
        // untouched and t keeps its operations.
        Transaction probe;
        (void)commands::deletingSelection(page, *selection, probe);
        after.apply(probe.operations);
    }
    auto plan = clipboard::planPaste(after.page(), at, std::move(blocks));
    // Without a plan t is dropped unapplied, so the selected range is still there.
    if (!plan)
        return false;
    // These follow the range deletion already in t, so plan->at counts in the page after it. With
    // plan->at at {2}, block 2 is removed and the replacement goes in at {2}; the other order
    // would delete the first pasted block.
    t.add(document::Operation::deleteNodes(plan->at));
    t.add(document::Operation::insertNodes(plan->at, std::move(plan->replacement)));
    t.selectionAfter = Selection::caret(plan->caret);
    t.reason = QStringLiteral("paste");
    applyEdit(std::move(t));
    ensureCaretVisible();
    return true;
}

// With all set it gathers the links of the whole range, otherwise the one inline link the
// selection has. False, when there is no range or no link, leaves the key to later commands.
bool BlockEditorView::openSelectionLinks(bool all)
{
    const auto &selection = m_controller->state().selection();
    if (!selection || selection->isCollapsed())
        return false;
    const Node &page = m_controller->state().document().page();
    QStringList links;
    if (all)
        links = clipboard::linksOfSelection(page, *selection);
    else if (auto link = clipboard::inlineLinkOfSelection(page, *selection))
        links << *link;
    if (links.isEmpty())
        return false;
    // Returns before the links have opened; the coroutine has its own copy of the list, so later
    // edits don't affect it.
    toolkit::async::runDetached(openLinksInTurn(links, m_options.errorToast), QStringLiteral("[Editor] open links"));
    return true;
}

void BlockEditorView::openLink(const QString &link)
{
    toolkit::async::runDetached(openLinksInTurn({link}, m_options.errorToast), QStringLiteral("[Editor] open link"));
}

// New commands go behind the existing ones, so for a shared key the earlier command is tried first
// and these run if it returns false.
void BlockEditorView::appendCommands(std::vector<Command> commands)
{
    for (Command &command : commands)
        m_commands.push_back(std::move(command));
    // The list is rebuilt from the whole table, so the claim covers the earlier commands' keys
    // too.
    QList<QKeyCombination> claimed;
    for (const Command &command : m_commands)
        claimed << command.keys;
    focus::claimKeys(this, claimed);
}

// Applies a transaction that carries a selection and no operations; anything else clears the
// selection.
void BlockEditorView::showSelection(Transaction selection)
{
    if (selection.selectionAfter && selection.operations.empty()) {
        // Goes to the controller directly and not through applyEdit, because no content changes
        // and changed() is not needed.
        m_applying = true;
        m_controller->apply(std::move(selection));
        m_applying = false;
        // Reads the selection just applied. A negative index means no item stands for that path,
        // so there is nothing to reveal.
        if (const int index = itemIndexOf(m_controller->state().selection()->head.path); index >= 0)
            revealBlock(index);
    } else {
        m_controller->setSelection(std::nullopt);
    }
    viewport()->update();
}

void BlockEditorView::applyTransaction(Transaction transaction)
{
    applyEdit(std::move(transaction));
}

void BlockEditorView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    showEditorContextMenu(*this, event->globalPos());
}

bool BlockEditorView::tapLink(QPointF viewportPoint)
{
    const auto &selection = m_controller->state().selection();
    // While a range is selected a tap is not taken as a link tap.
    if (selection && !selection->isCollapsed())
        return false;
    const auto hit = hitTest(viewportPoint);
    if (!hit)
        return false;
    const Node *block = m_controller->state().document().nodeAt(hit->path);
    if (!block || !block->delta)
        return false;
    // The run under the point: the caret offset may sit at either edge of it.
    qsizetype runStart = 0;
    QString href;
    for (const auto &run : block->delta->runs()) {
        const qsizetype end = runStart + run.text.size();
        // Runs are half-open. With runs of 4 and 4 characters, offset 4 fails 0 to 4 and matches 4
        // to 8, while offset 8 lies past the last run and finds no link.
        if (hit->offset >= runStart && hit->offset < end) {
            href = clipboard::linkAt(*block, hit->offset);
            break;
        }
        runStart = end;
    }
    if (href.isEmpty())
        return false;
    // The break above left runStart at the beginning of the hit run, so the range is looked up
    // from inside the link even when the tap was at its edge.
    const clipboard::LinkRange range = clipboard::linkRangeAt(*block, runStart);
    showLinkMenu(*this, mapToGlobal(viewport()->mapTo(this, viewportPoint.toPoint())), hit->path, range, href);
    return true;
}

} // namespace editor
