// The block editor's command table and the edits it runs: each edit a command over the editor's
// state (editor/state/commands), applied as one transaction.
#include "app/features/editor/ui/block_editor_parts.h"

#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/components/focus/ui/editing_text.h"
#include "app/features/editor/state/clipboard/paste_rules.h"
#include "app/features/editor/state/commands/block_structure.h"
#include "app/features/editor/state/commands/deleting.h"
#include "app/features/editor/state/commands/input_rules.h"
#include "app/features/editor/state/commands/range_delete.h"
#include "app/features/editor/state/commands/text_input.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/features/editor/ui/editor_slash_menu.h"

#include <QKeyEvent>

namespace editor {

using document::Delta;
using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

// Tries the command table first, then typing, then the scroll area's own handling.
void BlockEditorView::keyPressEvent(QKeyEvent *event)
{
    // Keys on the number pad carry an extra modifier that the table doesn't list; without removing
    // it, the keypad's Enter would not match Key_Enter.
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    for (const Command &command : m_commands) {
        if (std::find(command.keys.begin(), command.keys.end(), pressed) == command.keys.end())
            continue;
        // False means the command did not apply, and the search goes on to later commands with the
        // same key. Plain Backspace relies on this: deleteMention declines when there is no
        // mention to remove, and deleteBackward gets its turn.
        if (command.handler(event)) {
            event->accept();
            return;
        }
    }
    const QString text = event->text();
    // Control and Meta rule out typing. Shift and Alt don't, so characters composed with them are
    // still inserted.
    const bool printable = !text.isEmpty() && text.at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable && !m_options.readOnly) {
        // A "/" at a caret in a text block opens the slash menu once it is typed.
        const auto slash = m_tools->slashMenu().triggerAt(text);
        if (insertText(text)) {
            if (slash)
                m_tools->slashMenu().open(*slash);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Fills the table in the order keyPressEvent tries it, so the place of a command matters wherever
// two share a key. The read-only option decides here which commands exist at all.
void BlockEditorView::buildCommands()
{
    const auto keys = [](std::initializer_list<QKeyCombination> list) { return QList<QKeyCombination>(list); };
    const bool editable = !m_options.readOnly;
    auto add = [this](QString name, QList<QKeyCombination> k, QString mac, QString description,
                      std::function<bool(QKeyEvent *)> handler) {
        m_commands.push_back({std::move(name), std::move(k), std::move(mac), std::move(description), std::move(handler)});
    };
    const auto move = [this](QKeyEvent *e) {
        return moveCaret(e->key(), e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::ControlModifier);
    };
    // Eight keys with four modifier sets make 32 combinations for one command; its handler reads
    // the key and the modifiers back from the event.
    QList<QKeyCombination> moves;
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_PageUp, Qt::Key_PageDown})
        for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                           Qt::KeyboardModifiers(Qt::ControlModifier),
                                           Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)})
            moves.push_back(QKeyCombination(mods, key));
    add(QStringLiteral("move the caret"), moves, QStringLiteral("arrows, ⌥ by word"), QStringLiteral("Moves or extends"),
        move);
    add(QStringLiteral("select all"), keys({Qt::CTRL | Qt::Key_A}), QStringLiteral("⌘A"),
        QStringLiteral("Selects the whole document"), [this](QKeyEvent *) { return selectAll(); });
    add(QStringLiteral("copy the selected content"), keys({Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}),
        QStringLiteral("⌘C"), QStringLiteral("Copies the selection"), [this](QKeyEvent *) { return copySelection(); });
    // A read-only view ends up with caret movement, select all and copy.
    if (!editable)
        return;
    add(QStringLiteral("cut the selected content"), keys({Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}),
        QStringLiteral("⌘X"), QStringLiteral("Cuts the selection"), [this](QKeyEvent *) { return cutSelection(); });
    add(QStringLiteral("paste the content with markdown detection"),
        keys({Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}), QStringLiteral("⌘V"),
        QStringLiteral("paste content"), [this](QKeyEvent *) { return pasteFromClipboard(); });
    // pastedPlainText gives an empty string when it can't read the clipboard, and pastePlainText
    // then consumes the key without an edit.
    add(QStringLiteral("paste the content as plain text"), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_V}),
        QStringLiteral("⇧⌘V"), QStringLiteral("Pastes the clipboard's text"), [this](QKeyEvent *) {
            return pastePlainText(pastedPlainText());
        });
    add(QStringLiteral("open inline link"), keys({Qt::ALT | Qt::Key_Return, Qt::ALT | Qt::Key_Enter}),
        QStringLiteral("⌥↩"), QStringLiteral("open link"), [this](QKeyEvent *) { return openSelectionLinks(false); });
    add(QStringLiteral("open links"), keys({Qt::ALT | Qt::SHIFT | Qt::Key_Return, Qt::ALT | Qt::SHIFT | Qt::Key_Enter}),
        QStringLiteral("⌥⇧↩"), QStringLiteral("open links"), [this](QKeyEvent *) { return openSelectionLinks(true); });
    // Tried before the standard backspace.
    m_commands.insert(m_commands.begin(),
                      Command{QStringLiteral("delete mention atomically"),
                              keys({QKeyCombination(Qt::Key_Backspace), Qt::SHIFT | Qt::Key_Backspace}),
                              QStringLiteral("backspace, shift+backspace"),
                              QStringLiteral("Delete a mention pill as a single unit"),
                              [this](QKeyEvent *) { return deleteMention(); }});
    add(QStringLiteral("undo"), keys({Qt::CTRL | Qt::Key_Z}), QStringLiteral("⌘Z"), QStringLiteral("Undoes"),
        [this](QKeyEvent *) { return undoRedo(false); });
    add(QStringLiteral("redo"), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}), QStringLiteral("⇧⌘Z"),
        QStringLiteral("Redoes"), [this](QKeyEvent *) { return undoRedo(true); });
    // Plain and Shift+Backspace arrive here after the mention command has declined them.
    // Ctrl+Backspace is not among that command's keys, so it comes straight here and deletes by
    // word.
    add(QStringLiteral("backspace"), keys({QKeyCombination(Qt::Key_Backspace), Qt::CTRL | Qt::Key_Backspace,
                                           Qt::SHIFT | Qt::Key_Backspace}),
        QStringLiteral("⌫"), QStringLiteral("Deletes backward"),
        [this](QKeyEvent *e) { return deleteBackward(e->modifiers() & Qt::ControlModifier); });
    add(QStringLiteral("delete"), keys({QKeyCombination(Qt::Key_Delete)}), QStringLiteral("⌦"),
        QStringLiteral("Deletes forward"), [this](QKeyEvent *) { return deleteForward(); });
    add(QStringLiteral("insert a new block"), keys({QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)}),
        QStringLiteral("↩"), QStringLiteral("Splits the block"), [this](QKeyEvent *) { return splitBlock(); });
    // The line break is a character inside the block, so this goes through insertText and not
    // splitBlock.
    add(QStringLiteral("insert a line break"), keys({Qt::SHIFT | Qt::Key_Return, Qt::SHIFT | Qt::Key_Enter}),
        QStringLiteral("⇧↩"), QStringLiteral("Breaks the line"),
        [this](QKeyEvent *) { return insertText(QStringLiteral("\n")); });
    add(QStringLiteral("indent"), keys({QKeyCombination(Qt::Key_Tab)}), QStringLiteral("⇥"),
        QStringLiteral("Nests the block"), [this](QKeyEvent *) { return nest(true); });
    // Shift+Tab reaches Qt widgets as Key_Backtab, so both forms are listed, with and without the
    // Shift modifier.
    add(QStringLiteral("outdent"), keys({QKeyCombination(Qt::Key_Backtab), Qt::SHIFT | Qt::Key_Backtab}),
        QStringLiteral("⇧⇥"), QStringLiteral("Lifts the block"), [this](QKeyEvent *) { return nest(false); });
    add(QStringLiteral("toggle bold"), keys({Qt::CTRL | Qt::Key_B}), QStringLiteral("⌘B"), QStringLiteral("Bold"),
        [this](QKeyEvent *) { return toggleMark("bold"); });
    add(QStringLiteral("toggle italic"), keys({Qt::CTRL | Qt::Key_I}), QStringLiteral("⌘I"), QStringLiteral("Italic"),
        [this](QKeyEvent *) { return toggleMark("italic"); });
    add(QStringLiteral("toggle underline"), keys({Qt::CTRL | Qt::Key_U}), QStringLiteral("⌘U"),
        QStringLiteral("Underline"), [this](QKeyEvent *) { return toggleMark("underline"); });
    // The window binds Ctrl+B to the sidebar; in here it is bold.
    QList<QKeyCombination> claimed;
    for (const Command &command : m_commands)
        claimed << command.keys;
    focus::claimKeys(this, claimed);
}

// The way document edits in this class reach the controller, apart from undo and redo. m_applying
// is set just for the controller's call and is down again before changed() runs.
void BlockEditorView::applyEdit(Transaction transaction)
{
    m_applying = true;
    m_controller->apply(std::move(transaction));
    m_applying = false;
    changed();
}

// m_pending holds the marks toggled at a caret for the next typed text; an empty object means that
// text gets none of them.
void BlockEditorView::stopAttributeCarryOver()
{
    m_pending = Json::object();
}

// Inserts typed text, line breaks and single pasted lines alike. False means that the view is
// read-only or that no transaction came back, and nothing was changed.
bool BlockEditorView::insertText(const QString &text)
{
    if (m_options.readOnly)
        return false;
    // The marks toggled at the caret go in with the text through m_pending.
    auto transaction = commands::insertText(m_controller->state(), text, m_pending);
    if (!transaction)
        return false;
    const auto &selection = m_controller->state().selection();
    const Node *node = m_controller->state().document().nodeAt(selection->head.path);
    // Notes the block's id and its laid-out height as they are before the text goes in, so this
    // has to come before applyEdit. It is skipped for a range, and for a block that has no layout
    // or no item.
    if (const auto held = node ? m_layouts.find(node->id) : m_layouts.end();
        selection->isCollapsed() && held != m_layouts.end() && m_indexOfId.count(node->id))
        m_typedBlock = std::pair(node->id, held->second->height);
    applyEdit(std::move(*transaction));
    // Rules close on a space or on a marker's last character.
    const std::optional<Selection> after = m_controller->state().selection();
    static const QString closers = QStringLiteral(" *_`~");
    // Just a single inserted character can close a rule. Typing the last "*" of "**bold**" in an
    // empty paragraph calls the rules with the caret at 8; pasting all eight characters at once
    // does not.
    if (after && text.size() == 1 && closers.contains(text.at(0)))
        applyInputRules(after->head.path, after->head.offset);
    restartBlink();
    ensureCaretVisible();
    return true;
}

void BlockEditorView::applyInputRules(const Path &path, qsizetype caret)
{
    // The rule is a transaction of its own on top of the character already inserted. When none
    // matches, the text stays as typed.
    if (auto rule = commands::inputRule(m_controller->state(), path, caret))
        applyEdit(std::move(*rule));
}

// False when there is no mention to delete, which hands Backspace on to deleteBackward.
bool BlockEditorView::deleteMention()
{
    auto t = commands::deleteMention(m_controller->state());
    if (!t)
        return false;
    applyEdit(std::move(*t));
    // Taken after the edit, so the deleted mention is no longer in the list. The controller gets
    // the new spans before the listener is told.
    QList<mention_text::MentionSpan> mentions = m_controller->mentionedEntities();
    m_controller->setMentionSpans(mentions);
    if (m_options.onMentionsChanged)
        m_options.onMentionsChanged(mentions);
    return true;
}

// Once there is a selection the key counts as used, even if nothing can be deleted, as at the
// start of the document.
bool BlockEditorView::deleteBackward(bool word)
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    if (auto t = commands::deleteBackward(m_controller->state(), word)) {
        applyEdit(std::move(*t));
        return true;
    }
    // After a table the caret goes into its last cell; the table stays.
    if (selection->isCollapsed() && selection->head.offset == 0)
        if (const auto into = tableEdge(itemIndexOf(selection->head.path) - 1, true))
            setCaret(into->path, into->offset, false);
    return true;
}

// Returns true with a selection even when nothing follows to delete, so the key goes no further.
bool BlockEditorView::deleteForward()
{
    if (!m_controller->state().selection())
        return false;
    if (auto t = commands::deleteForward(m_controller->state()))
        applyEdit(std::move(*t));
    return true;
}

// In a table it breaks the line, with a range it deletes first, and then it splits at the caret.
bool BlockEditorView::splitBlock()
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    const Node &page = m_controller->state().document().page();
    // A cell holds one paragraph: Enter breaks its line.
    if (document::isInsideTable(page, selection->head.path) && document::isInsideTable(page, selection->anchor.path))
        return insertText(QStringLiteral("\n"));
    if (!selection->isCollapsed()) {
        // The range goes as a step of its own, then the split works on what is left.
        Transaction t;
        const Position at = commands::deletingSelection(page, *selection, t);
        applyEdit(std::move(t));
        // commands::splitBlock takes the caret from the controller's state, so the position left
        // by the deletion has to be set there before it is called.
        m_controller->setSelection(Selection::caret(at));
    }
    auto t = commands::splitBlock(m_controller->state());
    if (!t)
        return false;
    applyEdit(std::move(*t));
    ensureCaretVisible();
    return true;
}

bool BlockEditorView::nest(bool in)
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    // In a table Tab and Shift+Tab move between cells and nest nothing. A negative index means
    // that the caret is outside a table.
    if (const int table = tableItemOf(selection->head.path); table >= 0)
        return moveInTable(in ? Qt::Key_Tab : Qt::Key_Backtab, false, table, selection->head.path);
    if (auto t = commands::nestBlock(m_controller->state(), in))
        applyEdit(std::move(*t));
    // True even when the block can't be nested or lifted further, so the key is still consumed.
    return true;
}

bool BlockEditorView::toggleMark(const char *key)
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    // A caret has no text to mark, so the document stays unchanged; the toggle is kept in
    // m_pending and takes effect with the next insertText.
    if (selection->isCollapsed()) {
        m_pending = commands::toggledPending(m_controller->state(), m_pending, key);
        return true;
    }
    if (auto t = commands::toggleMarkOverRange(m_controller->state(), key))
        applyEdit(std::move(*t));
    return true;
}

// The controller changes the document itself here, so this repeats applyEdit's steps around it.
// changed() is skipped when the history had nothing to give, yet the key is still consumed.
bool BlockEditorView::undoRedo(bool redo)
{
    m_applying = true;
    const bool done = redo ? m_controller->redo() : m_controller->undo();
    m_applying = false;
    if (done) {
        changed();
        ensureCaretVisible();
    }
    return true;
}

// The deleting half of cutSelection, run once the content has been written. A range goes as text;
// a caret takes its whole block, and the rest of the method finds a new place for the caret.
bool BlockEditorView::deleteForCut()
{
    const auto selection = m_controller->state().selection();
    if (!selection || m_options.readOnly)
        return false;
    const Node &page = m_controller->state().document().page();
    if (!selection->isCollapsed()) {
        Transaction t;
        // The one call both fills t with the deletions and returns the caret for afterwards.
        t.selectionAfter = Selection::caret(commands::deletingSelection(page, *selection, t));
        t.reason = QStringLiteral("cut");
        applyEdit(std::move(t));
        return true;
    }
    // A caret cuts its whole block, but a table's cells stay.
    const Path path = selection->head.path;
    const Node *node = document::nodeAt(page, path);
    if (!node || document::isInsideTable(page, path))
        return true;
    // The previous item in m_items, which need not be a sibling. It comes before the deleted
    // block, so its path still holds after the deletion.
    const int index = itemIndexOf(path);
    const Item *previous = index > 0 ? m_items[std::size_t(index - 1)].get() : nullptr;
    Transaction t;
    t.reason = QStringLiteral("cut");
    t.add(Operation::deleteNodes(path));
    // The default caret keeps the deleted block's path, where the next sibling moves up: with {1}
    // deleted, the block at {2} becomes {1}.
    Position caret{path, 0};
    // The new paragraph takes path {0}, so the default caret at {0}, offset 0 stands in it.
    if (path.size() == 1 && page.children.size() == 1) {
        // The only block: one empty paragraph stays.
        t.add(Operation::insertNode({0}, document::paragraphNode()));
    } else if (previous && previous->node->delta && previous->node->textLength() > 0) {
        // A previous block with text is preferred to the following one: after "abc" the caret goes
        // to offset 3.
        caret = Position{previous->path, previous->node->textLength()};
    } else {
        const Node *parent = path.size() > 1 ? document::nodeAt(page, Path(path.begin(), path.end() - 1)) : &page;
        // Tells whether a sibling moves up into the freed path. Of three children, {1} gives 2 < 3
        // and the default caret stays; {2} gives 3 < 3, so nothing will be there and the caret
        // goes to the previous item.
        const bool followed = parent && std::size_t(path.back()) + 1 < parent->children.size();
        if (!followed && previous)
            caret = Position{previous->path, previous->node->textLength()};
    }
    t.selectionAfter = Selection::caret(caret);
    applyEdit(std::move(t));
    ensureCaretVisible();
    return true;
}

bool BlockEditorView::pastePlainText(const QString &pasted)
{
    const auto &selection = m_controller->state().selection();
    // Empty text inserts nothing; the result then says whether a paste was possible here, so the
    // key is consumed in an editable view with a selection.
    if (!selection || m_options.readOnly || pasted.isEmpty())
        return selection.has_value() && !m_options.readOnly;
    QString text = pasted;
    // The pair has to be replaced before the lone "\r": "a\r\nb" becomes "a\nb", while the other
    // order would make two line breaks of it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const Node &page = m_controller->state().document().page();
    // One line goes in as typed text; a cell holds one paragraph, so pasted lines break its line.
    if (!text.contains(QLatin1Char('\n'))
        || (document::isInsideTable(page, selection->start().path) && document::isInsideTable(page, selection->end().path)))
        return insertText(text);
    // More lines are blocks, pasted as every other paste is.
    return pasteBlocks(clipboard::plainTextLines(text));
}

// Selects from the start of the first item to the end of the last one's text. A view without items
// has nothing to select but still consumes the key.
bool BlockEditorView::selectAll()
{
    if (m_items.empty())
        return true;
    const Item &last = *m_items.back();
    // This changes the selection and not the document, so applyEdit is not involved and the
    // repaint is asked for here.
    m_controller->setSelection(Selection{{m_items.front()->path, 0}, {last.path, last.node->textLength()}});
    viewport()->update();
    return true;
}

// A negative index stands for no item and does nothing; any other has to be a position in m_items.
// withChildren is passed on to the command, which may return no transaction, and then nothing
// changes.
void BlockEditorView::toggleTodo(int index, bool withChildren)
{
    if (index < 0)
        return;
    if (auto t = commands::toggleTodo(m_controller->state().document(), m_items[std::size_t(index)]->path, withChildren))
        applyEdit(std::move(*t));
}

} // namespace editor
