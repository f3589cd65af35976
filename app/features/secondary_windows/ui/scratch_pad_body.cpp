/*
 * Shows the scratch pad in an editor, saves it as it is typed and can turn its text into a note.
 * The first show starts the load; the pad then comes from the unit's held value or from a refresh,
 * and openEditor builds a controller, an autosaver and a view around it. Later fetches replace
 * that editor only when nothing typed here is unsaved. Many steps are coroutines that may resume
 * after the body is gone, so they take a lifetime guard before waiting and test it before touching
 * a member again.
 */
#include "app/features/secondary_windows/ui/scratch_pad_body.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/pending_saves.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/editor/editor_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/search/search_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include <stdexcept>

namespace secondary_windows {

using editor::EditorAutosaver;
using editor::EditorSaveStatus;
using editor::UnifiedEditorController;
using toolkit::async::Lifetime;
using toolkit::json::Json;

namespace {

constexpr char32_t kSaveGlyph = 0xF3E8;
constexpr char32_t kPopOutGlyph = 0xE89E;
constexpr char32_t kCloseGlyph = 0xE16A;
constexpr char32_t kKeyboardGlyph = 0xE312;
constexpr char32_t kDoneGlyph = 0xE156;
constexpr char32_t kErrorGlyph = 0xE238;

const theme::TextStyle kSmall{12, 400, 0, 1.33};

// A glyph of 0 leaves out the icon and an empty text leaves out the caption, so Retry is text
// alone and Close an icon alone. The label is set in both cases and doubles as the tooltip. The
// button comes back without a parent; the caller's layout or setParent gives it one.
interaction::Pressable *headerButton(char32_t glyph, const QString &text, const QString &label)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    if (glyph)
        row->addWidget(new feedback::GlyphView(glyph, 18, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; }));
    if (!text.isEmpty()) {
        auto *caption = new theme::TextLabel(text, {13, 600, 0, 1.25});
        structure::followAppColor(caption, &theme::AppColors::textSecondary);
        row->addWidget(caption);
    }
    auto *button = new interaction::Pressable(content);
    button->setLabel(label);
    button->setTooltipText(label);
    button->setCornerRadius(8);
    button->setMinimumTarget(32);
    return button;
}

// Gives the text takeHeldPad compares with the editor's. The delta wins when it parses to an
// object with a "document" member; an empty, unreadable or differently shaped delta falls back to
// the note's content, and a missing content to an empty string.
QString notePlainText(const notes::Note &note)
{
    if (note.contentDelta && !note.contentDelta->isEmpty()) {
        const std::optional<Json> parsed = toolkit::json::tryParse(note.contentDelta->toUtf8());
        if (parsed && parsed->is_object() && toolkit::json::member(*parsed, "document"))
            return UnifiedEditorController::documentPlainText(*parsed);
    }
    return note.content.value_or(QString());
}

// The pad's save step reaches only what outlives the body: the pad's unit, and the controller
// that the closing flush keeps until this save has read it.
QCoro::Task<> savePadContent(notes::ScratchPadNotifier *pad, Lifetime::Guard padAlive,
                             std::weak_ptr<UnifiedEditorController> weak)
{
    const std::shared_ptr<UnifiedEditorController> controller = weak.lock();
    // The task carries no result, so a throw is how a save that could not run, or was refused,
    // reaches the caller.
    if (!padAlive || !controller)
        throw std::runtime_error("scratch pad save failed");
    const Json document = controller->toDocumentJson();
    // save() takes no text, so the pad must hold the new text and document before it is called.
    // Both come from the same document, which keeps the plain text and the delta in step.
    pad->updateLocal(UnifiedEditorController::documentPlainText(document), QString::fromStdString(toolkit::json::dump(document)));
    QCoro::Task<bool> saving = pad->save();
    if (!co_await std::move(saving))
        throw std::runtime_error("scratch pad save failed");
}

// Saves what is pending, whatever it answers, while the body that holds the saver is there.
QCoro::Task<> flushWhileAlive(Lifetime::Guard alive, EditorAutosaver *autosaver)
{
    // The autosaver is a raw pointer owned by the body, so the guard is tested before anything is
    // called through it.
    if (!alive || !autosaver)
        co_return;
    QCoro::Task<bool> flushing = autosaver->flush();
    (void)co_await std::move(flushing);
}

} // namespace

// Builds the fixed frame: header, divider, an empty slot for the content and the footer. Nothing
// is fetched here; showEvent starts that. Afterwards showBody changes what is in the slot and
// updateFooter what is in the footer.
ScratchPadBody::ScratchPadBody(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs)),
      m_pendingSaves(container.read(core::sync::pendingSavesProvider)), m_watch(container)
{
    setObjectName(QStringLiteral("scratchPadBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 8, 8);
    header->setSpacing(4);
    if (m_inputs.title)
        header->addWidget(m_inputs.title, 1);
    else
        header->addStretch(1);
    // The layout has the title now, and it becomes a child of this body when the header joins the
    // column below. The pointer is cleared because the input is used up.
    m_inputs.title = nullptr;
    header->addSpacing(8);
    m_saveAsNote = headerButton(kSaveGlyph, QStringLiteral("Save as note"), QStringLiteral("Save as note"));
    m_saveAsNote->setObjectName(QStringLiteral("scratchPadSaveAsNote"));
    m_saveAsNote->setOnTap([this] {
        // Ignored while a note is being created, since another run would replace m_newNoteId under
        // the one in progress.
        if (!m_savingNote)
            toolkit::async::runDetached(saveAsNote(), QStringLiteral("[ScratchPadBody] save as note"));
    });
    header->addWidget(m_saveAsNote);
    if (m_inputs.onPopOut) {
        auto *popOut = headerButton(kPopOutGlyph, QString(), QStringLiteral("Pop out into a separate window"));
        popOut->setObjectName(QStringLiteral("scratchPadPopOut"));
        popOut->setOnTap([this] { toolkit::async::runDetached(this->popOut(), QStringLiteral("[ScratchPadBody] pop out")); });
        header->addWidget(popOut);
    }
    // A host can bring its own close button. It is wired to the same close() as the built-in one
    // and takes its place in the header.
    if (QAbstractButton *own = m_inputs.closeButton) {
        connect(own, &QAbstractButton::clicked, this,
                [this] { toolkit::async::runDetached(close(), QStringLiteral("[ScratchPadBody] close")); });
        header->addWidget(own, 0, Qt::AlignVCenter);
    } else {
        auto *closeButton = headerButton(kCloseGlyph, QString(), QStringLiteral("Close"));
        closeButton->setObjectName(QStringLiteral("scratchPadClose"));
        closeButton->setOnTap([this] { toolkit::async::runDetached(close(), QStringLiteral("[ScratchPadBody] close")); });
        header->addWidget(closeButton);
    }
    m_inputs.closeButton = nullptr;
    column->addLayout(header);

    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("scratchPadDivider"));
    // The divider is a plain widget without a paintEvent of its own; eventFilter draws it and
    // knows it by its object name.
    divider->installEventFilter(this);
    column->addWidget(divider);

    m_bodySlot = new QWidget;
    auto *slot = new QVBoxLayout(m_bodySlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bodySlot, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 6, 16, 10);
    footer->setSpacing(6);
    m_hint = new QWidget;
    auto *hint = new QHBoxLayout(m_hint);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(6);
    hint->addWidget(new feedback::GlyphView(kKeyboardGlyph, 14, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; }));
    auto *hintText = new theme::TextLabel(QStringLiteral("Esc to close, drag the header to move"), kSmall);
    structure::followAppColor(hintText, &theme::AppColors::textMuted);
    hintText->setMaxLines(1);
    hint->addWidget(hintText, 1);
    footer->addWidget(m_hint, 1);
    // The hint and the message row have the same stretch and share one place in the footer:
    // updateFooter shows one and hides the other.
    m_messageRow = new QWidget;
    m_messageRow->setObjectName(QStringLiteral("scratchPadMessage"));
    auto *message = new QHBoxLayout(m_messageRow);
    message->setContentsMargins(0, 0, 0, 0);
    message->setSpacing(6);
    footer->addWidget(m_messageRow, 1);
    m_messageLabel = new theme::TextLabel(QString(), kSmall, m_messageRow);
    m_messageLabel->setMaxLines(1);
    m_retry = headerButton(0, QStringLiteral("Retry"), QStringLiteral("Retry"));
    // The label and Retry are children of the row from the start, so they have an owner even while
    // no layout item holds them. updateFooter takes them out of the layout and puts them back as
    // the message changes.
    m_retry->setParent(m_messageRow);
    m_retry->setObjectName(QStringLiteral("scratchPadRetry"));
    m_retry->setOnTap([this] {
        // The pending save is passed by value, so the coroutine keeps its own copy when it later
        // resets or replaces m_pendingSave.
        if (m_pendingSave && !m_savingNote)
            toolkit::async::runDetached(createNoteFromPad(*m_pendingSave), QStringLiteral("[ScratchPadBody] retry"));
    });
    m_status = new editor::SaveStatusLabel;
    m_status->setObjectName(QStringLiteral("scratchPadSaveStatus"));
    footer->addWidget(m_status);
    column->addLayout(footer);

    m_watch.on(notes::scratchPadProvider, [this](const auto &value) {
        // A fetch that another caller started (a re-sync, say) brings the pad too.
        const std::optional<notes::Note> *held = value.valueOrNull();
        // Before the first show has set m_loadStarted, a pad that arrives is left for load() to
        // open.
        if (!m_controller && m_loadStarted && held && *held) {
            openEditor((*held)->content.value_or(QString()), (*held)->contentDelta);
            return;
        }
        showBody();
        // A newer pad the unit fetched (another window wrote it) replaces text nobody typed here.
        if (m_controller && held && *held && !m_container.notifier(notes::scratchPadProvider).isDirty())
            takeHeldPad();
    });
    m_watch.on(desktop::scratchPadFocusRequestProvider,
               [this](const auto &) {
                   // Focus is given in a later turn of the event loop. With this body as the
                   // timer's context, the call is dropped if the body is destroyed first.
                   QTimer::singleShot(0, this, [this] { focusEditorAtEnd(); });
               },
               false);
    // Sets the first state of the footer: hint and save status shown, message row hidden.
    updateFooter();
}

// Takes the body apart but lets the last save finish without it. The autosaver and the controller
// are moved out of the members, and the controller is disposed of only after the flush.
ScratchPadBody::~ScratchPadBody()
{
    // Callbacks and coroutines test guards of this lifetime before they touch the body, so it ends
    // before anything else is taken down.
    m_lifetime.end();
    // The entry's callback holds the autosaver's raw pointer, so it goes before the autosaver is
    // moved away.
    m_unsavedEntry.reset();
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    // The save step holds the controller only weakly. This strong reference, captured by the
    // callback below, is what lets that step still lock it.
    std::shared_ptr<UnifiedEditorController> controller = std::move(m_controller);
    if (m_autosaver) {
        m_autosaver->setClosing();
        // Closing the window or quitting waits for this last save too.
        std::shared_ptr<void> counted = m_pendingSaves ? m_pendingSaves->running() : nullptr;
        // The last save reads the controller: it goes once that save has run.
        editor::flushEditorThen(std::move(m_autosaver), [controller, counted] { controller->dispose(); });
    } else if (controller) {
        controller->dispose();
    }
}

// Runs at each show, but the load is started once. The window filter is checked each time, because
// the body may have been moved to another window since.
void ScratchPadBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        // The filter sits on the top-level window because that is where Qt sends WindowActivate,
        // which starts a re-sync.
        m_watchedWindow->installEventFilter(this);
    }
    if (m_loadStarted)
        return;
    // Set before the timer runs, so a second show event in between does not queue a second load.
    m_loadStarted = true;
    QTimer::singleShot(0, this, [this, alive = m_lifetime.guard()] {
        if (alive && isVisible())
            toolkit::async::runDetached(load(), QStringLiteral("[ScratchPadBody] load"));
    });
}

// Serves two watched objects. The window's events are only observed and passed on, while the
// divider's paint event is answered here and returns true, so the widget does not handle it as
// well.
bool ScratchPadBody::eventFilter(QObject *watched, QEvent *event)
{
    // Activation before the first load has been asked for does nothing, as load() fetches the pad
    // itself.
    if (watched == m_watchedWindow && event->type() == QEvent::WindowActivate && m_loadStarted)
        toolkit::async::runDetached(resyncOnFocus(), QStringLiteral("[ScratchPadBody] re-sync"));
    if (event->type() == QEvent::Paint && watched->objectName() == QStringLiteral("scratchPadDivider")) {
        QPainter p(static_cast<QWidget *>(watched));
        p.fillRect(static_cast<QWidget *>(watched)->rect(), theme::appColorsOf(this).border);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Escape arrives here when the focused child has left it unhandled, as Qt then offers the key to
// the parent. Accepting it stops it from going further up.
void ScratchPadBody::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        toolkit::async::runDetached(close(), QStringLiteral("[ScratchPadBody] close"));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Works out one of three states from the controller and the pad's value, and swaps the content of
// the slot when the state has changed. It can therefore be called after any change of the pad.
void ScratchPadBody::showBody()
{
    const auto value = m_container.read(notes::scratchPadProvider);
    QString state;
    // An open editor comes before an error, so a refresh that fails later does not take the text
    // off the screen.
    if (m_controller)
        state = QStringLiteral("editor");
    else if (value.hasError() && !value.valueOrNull())
        state = QStringLiteral("failed");
    else
        state = QStringLiteral("loading");
    // An unchanged state keeps the present widget. openEditor clears m_state for this reason:
    // going from one editor to a new one would otherwise count as no change, and the new view
    // would not reach the slot.
    if (state == m_state)
        return;
    m_state = state;
    if (m_shown) {
        m_bodySlot->layout()->removeWidget(m_shown);
        // Deleted once control is back in the event loop, as this may run inside a call that still
        // involves the widget.
        m_shown->deleteLater();
        m_shown = nullptr;
    }
    if (state == QStringLiteral("editor")) {
        m_shown = m_editor;
    } else if (state == QStringLiteral("failed")) {
        auto *failed = new QWidget;
        failed->setObjectName(QStringLiteral("scratchPadFailed"));
        auto *rows = new QVBoxLayout(failed);
        rows->addStretch(1);
        rows->addWidget(new feedback::GlyphView(kErrorGlyph, 32, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; }),
                        0, Qt::AlignHCenter);
        auto *text = new theme::TextLabel(QStringLiteral("Could not load scratch pad"), {14, 500, 0, 1.3});
        structure::followAppColor(text, &theme::AppColors::textMuted);
        rows->addWidget(text, 0, Qt::AlignHCenter);
        rows->addStretch(1);
        m_shown = failed;
    } else {
        m_shown = loading::skeletonLinesView(QStringLiteral("scratch pad"), {0.4, 0.9, 0.8, 0.6}, QMarginsF(20, 16, 20, 16));
    }
    m_bodySlot->layout()->addWidget(m_shown);
    m_shown->show();
}

// Has two ways in. A pad already held with some text is shown first and re-synced after; with no
// pad or an empty one the refresh comes first, and the editor opens on its result.
QCoro::Task<> ScratchPadBody::load()
{
    const Lifetime::Guard alive = m_lifetime.guard();
    notes::ScratchPadNotifier &pad = m_container.notifier(notes::scratchPadProvider);
    const auto value = m_container.read(notes::scratchPadProvider);
    if (const std::optional<notes::Note> *held = value.valueOrNull(); held && *held && !m_controller) {
        const QString content = (*held)->content.value_or(QString());
        const QString delta = (*held)->contentDelta.value_or(QString());
        // A held pad with neither content nor delta is not worth showing early, so it takes the
        // refresh path below.
        if (!content.isEmpty() || !delta.isEmpty()) {
            // Shown at once, then asked again (the other window may have written it since), and
            // only then given the caret's fresh line, which would count as typing.
            openEditor(content, delta.isEmpty() ? std::nullopt : std::optional(delta), false);
            QCoro::Task<> again = resyncOnFocus();
            co_await std::move(again);
            // The wait may have outlasted the body or its being visible; focus is given only when
            // both still hold. The timer tests the guard again because it fires later still.
            if (alive && isVisible())
                QTimer::singleShot(0, this, [this, alive] {
                    if (alive)
                        focusEditorAtEnd();
                });
            co_return;
        }
    }
    QCoro::Task<> refreshing = pad.refresh();
    co_await std::move(refreshing);
    // The watch callback may have opened the editor while the refresh ran. Opening it again would
    // replace that editor, with whatever was typed in it.
    if (!alive || !isVisible() || m_controller)
        co_return;
    const auto loaded = m_container.read(notes::scratchPadProvider);
    if (const std::optional<notes::Note> *held = loaded.valueOrNull(); held && *held)
        openEditor((*held)->content.value_or(QString()), (*held)->contentDelta);
}

// Replaces the controller, autosaver and view together, so none of them is left working on
// another's text. The old autosaver is disposed of without a flush: callers must have nothing
// unsaved that should be kept. With focus false the caret is not placed, which also avoids the
// empty paragraph focusEditorAtEnd may add.
void ScratchPadBody::openEditor(const QString &content, const std::optional<QString> &contentDelta, bool focus)
{
    // Moving out of the member leaves it null. The autosaver is disposed of before the controller
    // its steps read.
    if (std::shared_ptr<UnifiedEditorController> old = std::move(m_controller)) {
        if (m_autosaver)
            m_autosaver->dispose();
        old->dispose();
    }
    // The entry goes before the autosaver, whose raw pointer its callback holds.
    m_unsavedEntry.reset();
    m_autosaver.reset();
    if (m_editor) {
        // The old view is deleted here, so m_shown must forget it; showBody would otherwise remove
        // and delete the same widget. When a skeleton is showing instead, m_shown stays and
        // showBody clears it away.
        if (m_shown == m_editor)
            m_shown = nullptr;
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    m_state.clear();
    m_controller = std::make_shared<UnifiedEditorController>(content, contentDelta);
    const auto value = m_container.read(notes::scratchPadProvider);
    const std::optional<notes::Note> *held = value.valueOrNull();
    // Empty when no pad is held. The two draft steps below then do nothing, as a draft is filed
    // under the pad's id.
    const QString id = held && *held ? (*held)->id : QString();
    // The steps must not keep the controller alive by themselves. Once it is gone the snapshot is
    // an empty string, isEmpty answers true, the draft step does nothing and the save step throws.
    const std::weak_ptr<UnifiedEditorController> weak = m_controller;
    const std::shared_ptr<const editor::EditorDraftStore> drafts = m_container.read(editor::editorDraftStoreProvider);

    EditorAutosaver::Steps steps;
    steps.snapshot = [weak] {
        const auto c = weak.lock();
        return c ? c->toStoredContent() : QString();
    };
    steps.isEmpty = [weak] {
        const auto c = weak.lock();
        return !c || c->isEmpty();
    };
    notes::ScratchPadNotifier &pad = m_container.notifier(notes::scratchPadProvider);
    // Uses the pad's own lifetime and not the body's, because the closing flush runs this step
    // after the body has ended its lifetime.
    steps.save = [pad = &pad, padAlive = pad.lifetime(), weak] { return savePadContent(pad, padAlive, weak); };
    // This step touches the body, so it tests the body's guard and falls silent during the closing
    // flush.
    steps.onStatus = [this, alive = m_lifetime.guard()](EditorSaveStatus status) {
        if (!alive)
            return;
        // A finished save stamps the time and a new edit removes it. Other statuses leave the time
        // alone, so a save in progress does not erase it.
        m_autosaving = status == EditorSaveStatus::saving;
        if (status == EditorSaveStatus::saved)
            m_lastSavedAt = toolkit::time::clock().now();
        else if (status == EditorSaveStatus::dirty)
            m_lastSavedAt.reset();
        updateFooter();
    };
    steps.saveDraft = [weak, drafts, id]() -> QCoro::Task<> {
        const auto c = weak.lock();
        if (c && drafts && !id.isEmpty()) {
            QCoro::Task<> saving = drafts->saveDraft(QStringLiteral("note"), id, c->toStoredContent(), std::nullopt, std::nullopt);
            co_await std::move(saving);
        }
    };
    steps.clearDraft = [drafts, id]() -> QCoro::Task<> {
        if (drafts && !id.isEmpty()) {
            QCoro::Task<> clearing = drafts->clearDraft(QStringLiteral("note"), id);
            co_await std::move(clearing);
        }
    };
    // The starting content is in the same form steps.snapshot returns, so the two can be compared
    // directly.
    m_autosaver = std::make_unique<EditorAutosaver>(std::move(steps), m_controller->toStoredContent(), m_controller->isEmpty());
    // Lets others flush this editor through the pending saves. The guard covers the body but not
    // this particular autosaver, so the entry has to be dropped whenever the autosaver is
    // replaced.
    if (m_pendingSaves)
        m_unsavedEntry = m_pendingSaves->add(
            [alive = m_lifetime.guard(), autosaver = m_autosaver.get()] { return flushWhileAlive(alive, autosaver); });

    editor::NoteEditorView::Inputs inputs;
    inputs.controller = m_controller;
    inputs.container = &m_container;
    inputs.placeholder = QStringLiteral("Jot something down…");
    inputs.floatingToolbarAllowed = true;
    inputs.mentions = true;
    inputs.mentionSearch = search::mentionSearchOf(m_container);
    inputs.pagePadding = QMarginsF(20, 0, 20, 0);
    inputs.onChanged = [this] {
        // Looks the autosaver up at each change, so nothing here holds a pointer to a replaced
        // one.
        if (m_autosaver)
            m_autosaver->markDirty();
    };
    m_editor = new editor::NoteEditorView(std::move(inputs));
    m_editor->setObjectName(QStringLiteral("scratchPadEditor"));
    // The pad's pictures belong to no item.
    editor::acceptImageDrops(m_container, m_editor->editor(), std::nullopt, std::nullopt);
    // Needs m_editor and m_controller set, as the controller selects the editor state and the view
    // goes into the slot.
    showBody();
    // Comes after the autosaver is in place, because a restored draft is marked dirty through it.
    restoreDraft();
    if (focus)
        QTimer::singleShot(0, this, [this] { focusEditorAtEnd(); });
}

// Offers a draft kept under the pad's id to the editor just opened. Without a held pad there is no
// id or update time to go by, and nothing is done.
void ScratchPadBody::restoreDraft()
{
    const auto value = m_container.read(notes::scratchPadProvider);
    const std::optional<notes::Note> *held = value.valueOrNull();
    const std::shared_ptr<const editor::EditorDraftStore> drafts = m_container.read(editor::editorDraftStoreProvider);
    if (!held || !*held || !drafts)
        return;
    // The lambda captures nothing and gets its values as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the lambda object, which is gone when
    // this statement ends.
    toolkit::async::runDetached(
        [](ScratchPadBody *self, Lifetime::Guard alive, std::shared_ptr<const editor::EditorDraftStore> drafts,
           std::shared_ptr<UnifiedEditorController> controller, notes::Note note) -> QCoro::Task<> {
            const auto current = [self, alive, controller] {
                // The editor may be replaced while the draft is read, so the controller must still
                // be the one this restore began with. The shared pointer in the frame keeps the
                // raw pointer passed below valid meanwhile.
                return alive && self->isVisible() && self->m_controller == controller;
            };
            QCoro::Task<bool> restoring =
                drafts->restoreIfNewer(controller.get(), note.id, QStringLiteral("note"), current, note.updatedAt, {});
            const bool restored = co_await std::move(restoring);
            if (!restored || !current())
                co_return;
            // The restored text is not in the pad yet. Marking it dirty has it saved and keeps a
            // re-sync from replacing it.
            self->m_autosaver->markDirty();
            self->setMessage(QStringLiteral("Restored unsaved changes"), false);
            self->clearMessageLater();
        }(this, m_lifetime.guard(), drafts, m_controller, **held),
        QStringLiteral("[ScratchPadBody] draft restore"));
}

// Puts the caret on an empty last line. With three blocks and text in the last, a paragraph is
// inserted at {3} and the caret set to {3}, offset 0; if the last block is empty, the caret goes
// to {2}, offset 0, and the document is unchanged.
void ScratchPadBody::focusEditorAtEnd()
{
    if (!isVisible() || !m_editor || !m_controller)
        return;
    m_editor->editor()->setFocus(Qt::OtherFocusReason);
    const auto &blocks = m_controller->state().document().page().children;
    if (blocks.empty())
        return;
    // Taken before apply(), which changes the number of blocks.
    const int last = int(blocks.size()) - 1;
    if (blocks.back()->delta && !blocks.back()->delta->runs().empty()) {
        editor::document::Transaction add;
        add.add(editor::document::Operation::insertNode({last + 1}, editor::document::paragraphNode()));
        add.selectionAfter = editor::document::Selection::caret({{last + 1}, 0});
        m_controller->apply(std::move(add));
    } else {
        m_controller->setSelection(editor::document::Selection::caret({{last}, 0}));
    }
}

void ScratchPadBody::setMessage(const QString &text, bool error)
{
    m_message = text;
    m_messageIsError = error;
    updateFooter();
}

// Clears a notice after kMessageFor, but only if the same text is still shown and it is not an
// error. An error stays until another message or a new attempt replaces it, so that its Retry
// remains within reach.
void ScratchPadBody::clearMessageLater()
{
    const QString remembered = m_message;
    m_messageTimer.start(kMessageFor, [this, remembered, alive = m_lifetime.guard()] {
        if (alive && !m_messageIsError && m_message == remembered)
            setMessage(QString(), false);
    });
}

// Brings the footer in line with the members, so callers change m_message, m_autosaving,
// m_savingNote or m_pendingSave first and call this afterwards.
void ScratchPadBody::updateFooter()
{
    const bool message = !m_message.isEmpty();
    m_hint->setVisible(!message);
    m_status->setVisible(!message);
    m_messageRow->setVisible(message);
    m_status->setStatus(m_autosaving, m_lastSavedAt);
    // The message row is made again: its icon and Retry follow the message.
    QLayout *row = m_messageRow->layout();
    // takeAt hands over the item, so each one is deleted here. The old icon is deleted with it,
    // the label and Retry are kept for reuse, and the stretch has no widget.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (item->widget() && item->widget() != m_messageLabel && item->widget() != m_retry)
            delete item->widget();
        delete item;
    }
    if (!message)
        return;
    const bool error = m_messageIsError;
    row->addWidget(new feedback::GlyphView(error ? kErrorGlyph : kDoneGlyph, 14, [error](const QWidget *w) {
        const theme::AppColors colors = theme::appColorsOf(w);
        return error ? colors.accent : colors.green;
    }));
    m_messageLabel->setText(m_message);
    structure::followAppColor(m_messageLabel, error ? &theme::AppColors::accent : &theme::AppColors::textSecondary);
    row->addWidget(m_messageLabel);
    static_cast<QHBoxLayout *>(row)->addStretch(1);
    // Retry needs both an error and a request to repeat. In other cases it stays hidden and out of
    // the layout.
    const bool retry = error && m_pendingSave;
    m_retry->setVisible(retry);
    m_retry->setEnabled(!m_savingNote);
    if (retry)
        row->addWidget(m_retry);
}

// Shared by the close buttons and Escape. Pending text is flushed before the host's onClose, which
// may hide or destroy the body. The flush's answer is dropped, so a save answered with false does
// not keep the pad open.
QCoro::Task<> ScratchPadBody::close()
{
    const Lifetime::Guard alive = m_lifetime.guard();
    QCoro::Task<> flushing = flushWhileAlive(alive, m_autosaver.get());
    co_await std::move(flushing);
    if (!alive)
        co_return;
    if (m_inputs.onClose) {
        QCoro::Task<> closing = m_inputs.onClose();
        co_await std::move(closing);
    }
}

// As in close(), a flush that answers false does not stop what follows.
QCoro::Task<> ScratchPadBody::popOut()
{
    const Lifetime::Guard alive = m_lifetime.guard();
    // The window loads the pad from the server: what was typed here gets there first.
    QCoro::Task<> flushing = flushWhileAlive(alive, m_autosaver.get());
    co_await std::move(flushing);
    if (!alive)
        co_return;
    if (m_inputs.onPopOut)
        m_inputs.onPopOut();
}

// Asks for a title and destination, then creates the note. A pad of nothing but white space opens
// no dialog, and a cancelled dialog changes nothing.
QCoro::Task<> ScratchPadBody::saveAsNote()
{
    const QString text = m_controller ? m_controller->plainText().trimmed() : QString();
    if (text.isEmpty())
        co_return;
    const Lifetime::Guard alive = m_lifetime.guard();
    QCoro::Task<std::optional<notes::SaveNoteResult>> asking = notes::showSaveToNoteDialog(
        this, notes::proposedScratchTitle(text), m_container.read(notes::saveNoteSourceProvider));
    const std::optional<notes::SaveNoteResult> result = co_await std::move(asking);
    if (!result || !alive || !isVisible())
        co_return;
    // Each confirmed dialog gets a new id. Retry skips this method and calls createNoteFromPad
    // itself, so it sends the same id as the attempt before.
    m_newNoteId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QCoro::Task<> creating = createNoteFromPad(*result);
    co_await std::move(creating);
}

// Creates the note, empties the pad and reports where the note went. A failure keeps the request
// for Retry. It may resume after the body is gone: from there on it uses its locals and the pad,
// and members only behind the guard.
QCoro::Task<> ScratchPadBody::createNoteFromPad(notes::SaveNoteResult result)
{
    const Lifetime::Guard alive = m_lifetime.guard();
    m_savingNote = true;
    // Takes an earlier error and its Retry off the footer while this attempt runs.
    m_message.clear();
    updateFooter();
    if (m_newNoteId.isEmpty())
        m_newNoteId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        // The destination is checked against the container at each attempt, so a Retry does not
        // rely on the ids that held when the dialog was answered.
        const std::optional<QString> projectId = quick_add::validProjectIdOrNull(m_container, result.projectId);
        const std::optional<QString> areaId = quick_add::validAreaIdOrNull(m_container, result.areaId);
        models::CreateNoteRequest request;
        request.id = m_newNoteId;
        request.title = result.title;
        if (m_controller) {
            // The title goes in its own field, so a first block that repeats it is taken out.
            // Content and delta are both made from the stripped document and therefore agree.
            const Json stripped = notes::stripRepeatedTitleBlock(m_controller->toDocumentJson(), result.title);
            request.content = UnifiedEditorController::documentPlainText(stripped).trimmed();
            request.contentDelta = QString::fromStdString(toolkit::json::dump(stripped));
        } else {
            request.content = QString();
        }
        request.areaId = areaId;
        request.projectId = projectId;
        request.isPinned = false;
        // Fetched before the wait, because m_container cannot be reached through a destroyed body.
        // The pad has a lifetime of its own, which is tested separately.
        notes::ScratchPadNotifier &pad = m_container.notifier(notes::scratchPadProvider);
        const Lifetime::Guard padAlive = pad.lifetime();
        // Never queued: offline the pad keeps its text, and Retry sends this id again.
        QCoro::Task<notes::Note> creating = m_container.notifier(notes::noteMutationsProvider).createNoteOnline(request);
        const notes::Note created = co_await std::move(creating);
        // The note exists: the pad is emptied even when its window went meanwhile, or the next
        // save would make a second note of the same text.
        if (alive && m_controller)
            m_controller->clear();
        if (!padAlive)
            co_return;
        // Clears the pad before save(), so that what is sent is the empty pad. The answer is
        // ignored, since the note has been created either way.
        pad.clearLocal();
        QCoro::Task<bool> saving = pad.save();
        (void)co_await std::move(saving);
        if (!alive)
            co_return;
        // The emptied editor becomes the new starting point, so clearing it does not count as an
        // edit still to be saved.
        if (m_autosaver && m_controller)
            m_autosaver->resetBaseline(m_controller->toStoredContent(), true);
        // Names the destination for the message: an unarchived project first, then the area, then
        // the dialog's label, then "Inbox". With both ids set and the project archived, the area's
        // name is used. With neither id it is "Inbox", whatever the label says.
        QString place;
        const auto projects = m_container.read(repositories::projectsProvider);
        if (const auto *list = projects.valueOrNull(); list && projectId)
            for (const models::Project &project : *list)
                if (project.id == *projectId && !project.archivedAt)
                    place = project.name;
        const auto areas = m_container.read(storage::areasWithProjectsProvider);
        if (const auto *list = areas.valueOrNull(); list && place.isEmpty() && areaId)
            for (const models::AreaWithProjects &area : *list)
                if (area.id == *areaId)
                    place = area.name;
        if (place.isEmpty())
            place = (projectId || areaId) ? result.destinationLabel.value_or(QStringLiteral("Inbox")) : QStringLiteral("Inbox");
        m_savingNote = false;
        m_pendingSave.reset();
        // This id now belongs to a stored note, so the next one must start with another.
        m_newNoteId.clear();
        setMessage(QStringLiteral("Saved to ") + place + QStringLiteral(": \"") + created.title + QStringLiteral("\""), false);
        clearMessageLater();
    } catch (...) {
        // Logged before the guard is tested: it touches no member, so a failure is recorded even
        // when the body is gone.
        appLog(QStringLiteral("ScratchPadBody: save failed: ") + toolkit::async::describeException(std::current_exception()));
        if (!alive)
            co_return;
        // Both members are set before setMessage, whose updateFooter reads them to show Retry and
        // to enable it.
        m_savingNote = false;
        m_pendingSave = result;
        setMessage(QStringLiteral("Couldn't save the note, your text is still here"), true);
    }
}

// Fetches the pad again, unless there is unsaved text or a save under way that the fetched copy
// could be older than.
QCoro::Task<> ScratchPadBody::resyncOnFocus()
{
    if (m_autosaver && (m_autosaver->isDirty() || m_autosaver->isSaving()))
        co_return;
    const Lifetime::Guard alive = m_lifetime.guard();
    QCoro::Task<> refreshing = m_container.notifier(notes::scratchPadProvider).refresh();
    co_await std::move(refreshing);
    // The watch callback may have taken the new pad already. The texts are then equal and this
    // call does nothing.
    if (alive)
        takeHeldPad();
}

// Puts the unit's pad into the editor when its text differs from what is shown. Called after a
// refresh and from the watch callback, so it has to bear being run twice for one change.
void ScratchPadBody::takeHeldPad()
{
    const auto value = m_container.read(notes::scratchPadProvider);
    const std::optional<notes::Note> *held = value.valueOrNull();
    if (!held || !*held)
        return;
    // Typed while the fetch ran: that text stays.
    if (m_autosaver && (m_autosaver->isDirty() || m_autosaver->isSaving()))
        return;
    const QString shown = m_controller ? m_controller->plainText() : QString();
    // Equal text leaves the editor as it is, with its caret. Otherwise each window activation
    // would rebuild it.
    if (shown == notePlainText(**held))
        return;
    const Lifetime::Guard alive = m_lifetime.guard();
    // Read before openEditor, which replaces the view that has the focus.
    const bool hadCaret = m_editor && m_editor->editor()->hasFocus();
    openEditor((*held)->content.value_or(QString()), (*held)->contentDelta, false);
    if (hadCaret)
        QTimer::singleShot(0, this, [this, alive] {
            if (!alive || !m_editor || !m_controller)
                return;
            const auto &blocks = m_controller->state().document().page().children;
            if (!blocks.empty()) {
                // Puts the caret at the end of the existing text without adding a paragraph, which
                // would count as typing. If the last of three blocks reads "milk", the caret goes
                // to {2}, offset 4; a block without a delta gives offset 0.
                const qsizetype end = blocks.back()->delta ? blocks.back()->delta->plainText().size() : 0;
                m_controller->setSelection(editor::document::Selection::caret({{int(blocks.size()) - 1}, end}));
            }
            m_editor->editor()->setFocus(Qt::OtherFocusReason);
        });
}

} // namespace secondary_windows
