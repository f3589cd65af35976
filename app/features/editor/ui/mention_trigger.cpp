/*
 * Watches the caret of an editor view for an open "@", "#" or "[[" and offers search hits, one of
 * which can replace the typed text as a mention. Selection changes reach onTextChanged(), which
 * records the trigger's place, form and query or calls dismiss(). A changed query waits for the
 * debounce before runSearch() fetches hits, while showPopup() places the popup after the frame.
 * Keys and clicks come through eventFilter(), and a chosen hit ends in insertMention(). dismiss()
 * returns all of this to idle and cancels a running search.
 */
#include "app/features/editor/ui/mention_trigger.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/overlay/state/popover_layout.h"
#include "app/components/pickers/ui/mention_popup.h"
#include "app/features/editor/state/document/transaction.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <chrono>
#include <utility>

namespace editor {

using document::Operation;
using document::Selection;
using document::Transaction;

namespace {

constexpr auto kSearchWait = std::chrono::milliseconds(150);

// Only a space and a line feed count. After a tab, for example, an "@" opens nothing.
bool isBoundary(QChar c)
{
    return c == u' ' || c == u'\n';
}

bool isPopupKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Escape: return true;
    default: return false;
    }
}

// Maps the search model's enum to the separate one used by mention spans; a value not listed
// becomes "at".
mention_text::MentionTriggerType spanForm(models::MentionTriggerType form)
{
    switch (form) {
    case models::MentionTriggerType::wikiLink: return mention_text::MentionTriggerType::wikiLink;
    case models::MentionTriggerType::hash: return mention_text::MentionTriggerType::hash;
    case models::MentionTriggerType::at: break;
    }
    return mention_text::MentionTriggerType::at;
}

} // namespace

// Walks back from the caret to the nearest trigger that stands at the text's start or after a
// boundary. In "hi @jo" with the caret at 6 it passes "o" and "j" and finds "@" at 3, behind a
// space. In "a@b" the "@" follows a letter, so the walk goes on to the start and finds nothing.
std::optional<TriggerStart> findTriggerStart(QStringView text, qsizetype caret)
{
    using models::MentionTriggerType;
    const auto opensAt = [&](qsizetype i) { return i == 0 || isBoundary(text[i - 1]); };
    for (qsizetype i = std::min(caret, text.size()) - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'@' && opensAt(i))
            return TriggerStart{i, MentionTriggerType::at};
        if (c == u'#' && opensAt(i))
            return TriggerStart{i, MentionTriggerType::hash};
        // The walk meets the second bracket first, so the start lies one further back: "see [[no"
        // gives 4, not 5.
        if (c == u'[' && i > 0 && text[i - 1] == u'[' && opensAt(i - 1))
            return TriggerStart{i - 1, MentionTriggerType::wikiLink};
        // A boundary before any trigger ends the walk, so a query holds no space or line break.
        if (isBoundary(c))
            return std::nullopt;
    }
    return std::nullopt;
}

// "@" keeps all hits, "#" keeps tags alone, and "[[" keeps everything but tags.
QList<models::SearchResult> hitsForTrigger(QList<models::SearchResult> hits, models::MentionTriggerType form)
{
    if (form == models::MentionTriggerType::at)
        return hits;
    const bool tags = form == models::MentionTriggerType::hash;
    hits.removeIf([tags](const models::SearchResult &hit) { return (hit.entityType == u"tag") != tags; });
    return hits;
}

// Gives the card's top left corner in window coordinates. A caret at top 100 and 20 high ends at
// 120, so the card goes to 124 if kPopupRoom fits below 120; otherwise it goes kPopupRoom above
// the caret's top. Without a caret it sits 30 below the editor's top. Both axes are clamped to the
// window.
QPoint mentionPopupPosition(const QSize &overlay, const std::optional<QRect> &caret, QPoint editorTopLeft)
{
    qreal left = 0;
    qreal top = 0;
    if (caret) {
        const qreal bottom = caret->top() + caret->height();
        top = overlay.height() - bottom >= MentionTrigger::kPopupRoom ? bottom + 4
                                                                       : caret->top() - MentionTrigger::kPopupRoom;
        left = overlay::clampPopoverOffset(caret->left(), overlay.width(), MentionTrigger::kPopupWidth);
    } else {
        left = overlay::clampPopoverOffset(editorTopLeft.x(), overlay.width(), MentionTrigger::kPopupWidth);
        top = editorTopLeft.y() + 30;
    }
    top = overlay::clampPopoverOffset(top, overlay.height());
    return {int(left), int(top)};
}

MentionTrigger::MentionTrigger(BlockEditorView *view, Settings settings)
    : QObject(view), m_view(view), m_viewObject(view), m_settings(std::move(settings))
{
    view->installEventFilter(this);
    m_selections = view->controller()->selections().listen([this](const auto &) { onTextChanged(); });
}

// The listener goes first, so no selection change can restart the trigger. Ending the lifetime
// before dismiss() makes a search that resumes later stop at its guard, before it reads a member.
MentionTrigger::~MentionTrigger()
{
    m_selections.cancel();
    m_lifetime.end();
    dismiss();
}

pickers::MentionPopup *MentionTrigger::popup() const
{
    return m_popup;
}

// Recomputes the trigger from the current selection and block text instead of following single
// edits. Whatever rules a trigger out, such as a read-only view, a selected range or a block
// without text, dismisses the current one.
void MentionTrigger::onTextChanged()
{
    if (!m_view)
        return;
    if (m_view->isReadOnly())
        return dismiss();
    const UnifiedEditorController *controller = m_view->controller();
    const std::optional<Selection> &selection = controller->state().selection();
    if (!selection || !selection->isCollapsed())
        return dismiss();
    const document::Node *node = controller->state().document().nodeAt(selection->head.path);
    if (!node || !node->delta)
        return dismiss();
    const QString text = node->delta->plainText();
    const qsizetype caret = selection->head.offset;
    if (caret == 0 || caret > text.size())
        return dismiss();
    const std::optional<TriggerStart> start = findTriggerStart(text, caret);
    if (!start)
        return dismiss();
    const qsizetype queryStart = start->offset + start->length();
    if (caret < queryStart)
        return dismiss();
    const QString query = text.mid(queryStart, caret - queryStart);
    // "##" starts a heading and "[[x]" closes a link: neither is a query.
    if ((start->form == models::MentionTriggerType::hash && query.contains(u'#'))
        || (start->form == models::MentionTriggerType::wikiLink && query.contains(u']')))
        return dismiss();
    // A trigger at another place or of another form needs its own search even if the query reads
    // the same, as when the caret goes from one "@a" to another.
    const bool moved = m_active && (start->offset != m_offset || start->form != m_form);
    m_path = selection->head.path;
    m_offset = start->offset;
    m_form = start->form;
    m_active = true;
    // The bare trigger right after typing it asks nothing; any other change of the query does.
    if (query != m_query || moved)
        scheduleSearch(query);
    m_query = query;
    // One callback per frame is enough, however many changes arrive. It checks the state again
    // when it runs, since the trigger may have been dismissed by then.
    if (m_placing)
        return;
    m_placing = true;
    lifecycle::afterFrame(this, [this] {
        m_placing = false;
        if (m_active && m_view && m_view->isVisible())
            showPopup();
    });
}

void MentionTrigger::scheduleSearch(const QString &query)
{
    // The form is captured with the query, so the hits are later filtered for the trigger they
    // were asked for.
    m_debounce.start(kSearchWait, [this, query, form = m_form] {
        if (!m_view || !m_view->isVisible())
            return;
        toolkit::async::runDetached(runSearch(query, form), QStringLiteral("MentionTrigger: "));
    });
}

// Runs one search and publishes its hits if it is still the latest. The popup is rebuilt twice: at
// the start to show the loading state with the highlight back on the first row, and at the end
// with the result.
QCoro::Task<> MentionTrigger::runSearch(QString query, models::MentionTriggerType form)
{
    m_loading = true;
    m_selected = 0;
    rebuildPopup();
    if (m_token)
        m_token->cancel();
    auto token = std::make_shared<api::CancelToken>();
    // The token also identifies the search: a later search or dismiss() changes m_token, and the
    // comparison after the wait then fails.
    m_token = token;
    const toolkit::async::Lifetime::Guard guard = m_lifetime.guard();
    QList<models::SearchResult> found;
    QString failure;
    try {
        QCoro::Task<QList<models::SearchResult>> searching = m_settings.search(query, token);
        found = co_await std::move(searching);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
        // An empty failure text means success below, so an exception without a message needs a
        // text of its own.
        if (failure.isEmpty())
            failure = QStringLiteral("unknown error");
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // A reply or failure of a search that was replaced or cancelled changes nothing.
    if (!guard || m_token != token)
        co_return;
    m_token.reset();
    if (!failure.isEmpty()) {
        appLog(QStringLiteral("MentionTrigger: search failed: ") + failure);
        found.clear();
    }
    if (!m_view || !m_view->isVisible())
        co_return;
    m_results = hitsForTrigger(std::move(found), form);
    m_loading = false;
    rebuildPopup();
}

void MentionTrigger::showPopup()
{
    QWidget *overlay = m_view ? m_view->window() : nullptr;
    // The popup is a child of the window, so a view that is its own window gets none.
    if (!overlay || overlay == m_view)
        return;
    const QRect caret = m_view->caretRect();
    const std::optional<QRect> caretInOverlay =
        caret.isNull() ? std::nullopt
                       : std::optional(QRect(m_view->viewport()->mapTo(overlay, caret.topLeft()), caret.size()));
    const QPoint at = mentionPopupPosition(overlay->size(), caretInOverlay, m_view->mapTo(overlay, QPoint(0, 0)));
    attachKeys();
    // Created once per trigger; later calls just raise and move it.
    if (!m_popup) {
        m_popup = new pickers::MentionPopup({}, overlay);
        // The focus stays in the editor, so typing goes on refining the query.
        m_popup->setFocusPolicy(Qt::NoFocus);
        rebuildPopup();
        m_popup->show();
    }
    m_popup->raise();
    const int room = pickers::MentionCard::kShadowRoom;
    // The card is inset by the room for its shadow, so the widget is shifted by that much to put
    // the card itself on the computed point. With a room of 10, a point of (200, 124) moves the
    // widget to (190, 114).
    m_popup->move(at - QPoint(room, room));
}

void MentionTrigger::rebuildPopup()
{
    if (!m_popup)
        return;
    // The popup is deleted later than it is dismissed, so its callback must not rely on the
    // trigger still existing.
    const QPointer<MentionTrigger> self(this);
    m_popup->setInputs({m_results, m_loading, m_selected,
                        [self](const models::SearchResult &hit) {
                            if (self)
                                self->choose(hit);
                        },
                        kMaxHeight});
    m_popup->resize(m_popup->sizeHint());
}

void MentionTrigger::choose(const models::SearchResult &hit)
{
    insertMention(editor_overlays::mentionPickOf(hit.id, hit.entityType, hit.matchedAlias, hit.name));
}

// Returns true when the key is used up. Up and Down are taken even without hits, which keeps the
// caret from leaving the trigger.
bool MentionTrigger::handleKey(const QKeyEvent *event)
{
    if (!m_active || event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return false;
    const bool hits = !m_loading && !m_results.isEmpty();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (hits) {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            // The highlight stops at both ends: with 5 hits and row 4 selected, Down gives 5,
            // clamped back to 4.
            m_selected = std::clamp(m_selected + step, 0, int(m_results.size()) - 1);
            rebuildPopup();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // Without hits shown (none found, or a search still running) the editor has the key.
        if (!hits || m_selected < 0 || m_selected >= m_results.size())
            return false;
        // Passes a copy, because choosing leads to dismiss(), which clears m_results.
        choose(models::SearchResult(m_results.at(m_selected)));
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return false;
    }
}

// Replaces the trigger and its query with one object character that carries the mention as an
// attribute. For "hi @jo" with the caret at 6, offsets 3 to 6 are deleted, the character goes in
// at 3 and the caret ends at 4. Deletion, insertion and caret travel in one transaction.
void MentionTrigger::insertMention(const editor_overlays::MentionPick &target)
{
    if (!m_view || !m_path || m_offset < 0)
        return;
    UnifiedEditorController *controller = m_view->controller();
    const document::Path path = *m_path;
    const qsizetype offset = m_offset;
    const document::Node *node = controller->state().document().nodeAt(path);
    if (!node || !node->delta)
        return;
    // The caret ends the typed trigger only while it stands in its block behind the trigger.
    qsizetype end = offset + TriggerStart{offset, m_form}.length() + m_query.size();
    if (const std::optional<Selection> &selection = controller->state().selection();
        selection && selection->head.path == path && selection->head.offset > offset)
        end = selection->head.offset;
    // The block may be shorter than the remembered query implies, so the end never passes its
    // text.
    end = std::min(end, node->textLength());

    document::Json mention = document::Json::object();
    mention["type"] = target.type.toStdString();
    mention["id"] = target.id.toStdString();
    mention["name"] = target.name.toStdString();
    mention["triggerType"] = std::string(models::enumEntry(m_form).name);
    document::Json attributes = document::Json::object();
    attributes["mention"] = std::move(mention);

    Transaction transaction;
    if (end > offset)
        transaction.add(Operation::deleteText(path, offset, end - offset));
    transaction.add(Operation::insertText(path, offset, QString(document::kObjectReplacement),
                                          document::makeAttributes(std::move(attributes))));
    transaction.selectionAfter = Selection::caret({path, offset + 1});
    transaction.reason = QStringLiteral("mention");

    // The span covers the single inserted character, and onMentionsChanged receives the list
    // before the document itself changes.
    QList<mention_text::MentionSpan> spans = controller->mentionSpans();
    spans.append(mention_text::MentionSpan{target.id, target.type, target.name, offset, offset + 1,
                                           spanForm(m_form)});
    controller->setMentionSpans(spans);
    if (m_settings.onMentionsChanged)
        m_settings.onMentionsChanged(spans);
    const QPointer<BlockEditorView> view = m_view;
    // Dismissed before the transaction, so a selection change it raises meets an idle trigger. The
    // path and offset were copied above because this call resets them.
    dismiss();
    view->applyTransaction(std::move(transaction));
    // What is typed next is plain text, not part of the mention.
    view->stopAttributeCarryOver();
}

// Filters the whole application, since a press that should close the popup can land on any widget.
// Key events on the view then pass eventFilter() twice, here and through the view's own filter; a
// key taken the first time goes no further, so the highlight moves once. The flag keeps installing
// and removing paired.
void MentionTrigger::attachKeys()
{
    if (m_keysAttached)
        return;
    m_keysAttached = true;
    qApp->installEventFilter(this);
}

void MentionTrigger::detachKeys()
{
    if (!m_keysAttached)
        return;
    m_keysAttached = false;
    qApp->removeEventFilter(this);
}

// Can be called at any time, also when idle, as onTextChanged() often does.
void MentionTrigger::dismiss()
{
    detachKeys();
    m_debounce.cancel();
    if (m_token)
        std::exchange(m_token, nullptr)->cancel();
    if (m_popup) {
        m_popup->hide();
        // Deletion is deferred because a click on a hit gets here from inside the popup's own
        // callback.
        m_popup->deleteLater();
        m_popup = nullptr;
    }
    m_path.reset();
    m_offset = -1;
    m_form = models::MentionTriggerType::at;
    m_query.clear();
    m_active = false;
    m_results.clear();
    m_loading = false;
    m_selected = 0;
}

bool MentionTrigger::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_viewObject) {
        // An open popup survives the editor losing the focus; an idle trigger does not.
        if (type == QEvent::FocusOut && !m_popup)
            dismiss();
        if (m_keysAttached && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress)) {
            auto *key = static_cast<QKeyEvent *>(event);
            // The keypad flag is ignored so that keypad Enter works like Return. With another
            // modifier, as in Shift+Enter, the key belongs to the editor.
            const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
            if (plain && isPopupKey(key->key())) {
                if (type == QEvent::ShortcutOverride) {
                    // The window's shortcuts (Escape, Tab) wait; the key press decides.
                    event->accept();
                    return true;
                }
                // A held key moves the highlight once; its repeats go nowhere while the popup
                // has hits to move over.
                if (key->isAutoRepeat())
                    return !m_loading && !m_results.isEmpty();
                if (handleKey(key))
                    return true;
            }
        }
        return false;
    }
    // A press outside the popup dismisses the trigger and still reaches what lies below.
    if (m_keysAttached && type == QEvent::MouseButtonPress && m_popup) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The application filter also sees the press on the native window object; only its
        // delivery to a widget is considered.
        if (qobject_cast<QWidget *>(watched)) {
            const QPoint inPopup = m_popup->mapFromGlobal(mouse->globalPosition().toPoint());
            // Measured against the card, not the popup widget, so a press on the shadow margin
            // counts as outside.
            if (!m_popup->cardRect().contains(inPopup))
                dismiss();
        }
    }
    return false;
}

} // namespace editor
