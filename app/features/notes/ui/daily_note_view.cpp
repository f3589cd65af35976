/*
 * Keeps the panel's view in step with dailyNoteProvider. A change on the watch runs sync(), which
 * reduces the provider's value to one of four state strings and either shows a placeholder or
 * hands the note to bind(). bind() builds a controller, an autosaver, an editor and a status label
 * that share one note id. Edits mark the autosaver dirty, and its save step writes the
 * controller's content through the note mutations. Before the widgets are replaced, release() must
 * hand the autosaver over for its last save, because that save reads the controller and not the
 * widgets.
 */
#include "app/features/notes/ui/daily_note_view.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/editor/state/editor_autosaver.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/paragraph_editor.h"
#include "app/features/editor/ui/save_status_label.h"
#include "app/features/notes/state/daily_note.h"
#include "app/features/notes/state/note_mutations.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QEvent>
#include <QVBoxLayout>

namespace notes {

DailyNoteView::DailyNoteView(toolkit::state::Container &container, QWidget *parent)
    : DetailContentView(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("dailyNoteView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_watch.on(dailyNoteProvider, [this](const auto &) { sync(); });
    // Run once directly, so the view has a state and widgets before the constructor returns,
    // whatever the watch reports later.
    sync();
}

DailyNoteView::~DailyNoteView()
{
    release();
}

void DailyNoteView::flushPendingEdits()
{
    // The saver and the guard are passed as arguments rather than captured: a temporary lambda's
    // captures are gone once the coroutine suspends, while its parameters live on in the coroutine
    // frame. Without an autosaver there is no bound note and nothing to flush.
    if (m_autosaver)
        toolkit::async::runDetached(
            [](editor::EditorAutosaver *saver, toolkit::async::Lifetime::Guard guard) -> QCoro::Task<> {
                QCoro::Task<bool> flushing = saver->flush();
                (void)co_await std::move(flushing);
                (void)guard;
            }(m_autosaver.get(), m_lifetime.guard()),
            QStringLiteral("[DailyNote] flush"));
}

QString DailyNoteView::fullViewRoute() const
{
    // With the id "n1" the route is "/notes/n1". It is empty while a message or the skeleton
    // shows, because release() clears the id.
    return m_boundId.isEmpty() ? QString() : QStringLiteral("/notes/") + m_boundId;
}

void DailyNoteView::release()
{
    // The last save still runs after the view has gone.
    if (m_autosaver)
        editor::flushEditorThen(std::move(m_autosaver), [controller = m_controller] { (void)controller; });
    // The callback above holds its own reference to the controller, so dropping this one does not
    // destroy the content under the last save.
    m_controller.reset();
    // With the id gone, bind() can't mistake the next note for one that is already bound.
    m_boundId.clear();
}

// Expects a layout that sync() has just emptied, since it appends to whatever is there. The cast
// below holds because the constructor installs a QVBoxLayout.
void DailyNoteView::showMessage(const QString &text, bool retry)
{
    auto *label = new theme::TextLabel(text, {14, 400, 0, 1.4, theme::appColorsOf(this).textMuted});
    label->setContentsMargins(16, 16, 16, 16);
    label->setMaxLines(3);
    if (retry) {
        auto *press = new interaction::Pressable(label);
        press->setObjectName(QStringLiteral("dailyNoteRetry"));
        press->setLabel(text);
        // The tap only invalidates the provider. The message stays until sync() reads a different
        // state.
        press->setOnTap([this] { m_container.invalidate(dailyNoteProvider); });
        m_message = press;
    } else {
        m_message = label;
    }
    layout()->addWidget(m_message);
    // The stretch takes the spare height and keeps the message at the top.
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}

void DailyNoteView::sync()
{
    const auto value = m_container.read(dailyNoteProvider);
    const std::optional<Note> *held = value.valueOrNull();
    // The order of the tests matters: an error wins even when an earlier value is still held.
    // After that there are two levels of absence, a null pointer for no value yet and an empty
    // optional for a day that loaded without a note.
    QString state = value.hasError() ? QStringLiteral("failed")
                  : !held          ? QStringLiteral("loading")
                  : *held          ? QStringLiteral("note")
                                   : QStringLiteral("none");
    // A note goes to bind() even when the state string is unchanged, because its id or version may
    // differ.
    if (state == QStringLiteral("note")) {
        bind(**held);
        return;
    }
    // The message or skeleton for this state is already up. m_state starts empty, so the first
    // call gets past this test.
    if (state == m_state)
        return;
    release();
    m_state = state;
    // takeAt() only detaches an item, so the item and its widget are both deleted here. A stretch
    // has no widget, and deleting null does nothing.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_editor = nullptr;
    // The handed-over save may still report its status after this. The null pointer makes the
    // onStatus step return instead of using the deleted label.
    m_status = nullptr;
    m_message = nullptr;
    if (state == QStringLiteral("loading")) {
        m_skeleton = loading::skeletonParagraphView(4);
        m_skeleton->setContentsMargins(24, 20, 24, 20);
        m_skeleton->setAccessibleName(QStringLiteral("today's note"));
        layout()->addWidget(m_skeleton);
        static_cast<QVBoxLayout *>(layout())->addStretch(1);
    } else if (state == QStringLiteral("failed")) {
        showMessage(QStringLiteral("Could not load daily note. Click to retry."), true);
    } else {
        showMessage(QStringLiteral("No daily note"), false);
    }
}

// Takes one of two paths: for the note already shown it refreshes in place at most, and for
// another note or another state it rebuilds everything.
void DailyNoteView::bind(const Note &note)
{
    if (m_state == QStringLiteral("note") && m_boundId == note.id) {
        // A newer version from elsewhere is taken in only while nothing waits to be saved here.
        if (note.version > m_knownVersion && m_autosaver && !m_autosaver->isDirty() && !m_autosaver->isSaving()
            && !m_editor->hasFocus()) {
            // The order counts: the controller takes the new content, the editor redraws from the
            // controller, and the baseline is then read back from the controller. Reading it back
            // gives the baseline the same form as the autosaver's snapshots, so the reload does
            // not count as an edit.
            m_controller->reloadStored(note.content, note.contentDelta, {});
            m_editor->reloadFromController();
            m_autosaver->resetBaseline(m_controller->toStoredContent(), m_controller->isEmpty());
        }
        // An older copy can't lower the known version: with 5 known and 4 arriving it stays 5, and
        // a repeated 5 is not reloaded.
        m_knownVersion = std::max(m_knownVersion, note.version);
        return;
    }
    release();
    m_state = QStringLiteral("note");
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_message = nullptr;
    m_boundId = note.id;
    m_knownVersion = note.version;
    m_controller = std::make_shared<editor::UnifiedEditorController>(note.content, note.contentDelta);
    // The snapshot, isEmpty and save steps capture these locals instead of the view, since the
    // last save can run after the view is destroyed. The container itself must outlive that save.
    toolkit::state::Container *container = &m_container;
    const QString id = note.id;
    std::shared_ptr<editor::UnifiedEditorController> controller = m_controller;
    editor::EditorAutosaver::Steps steps;
    steps.snapshot = [controller] { return controller->toStoredContent(); };
    steps.isEmpty = [controller] { return controller->isEmpty(); };
    steps.save = [container, controller, id]() -> QCoro::Task<> {
        models::UpdateNoteRequest request;
        // The content is read when the save runs, not when the edit was made, so later typing is
        // included.
        request.contentDelta = controller->toStoredContent();
        // The notes list's copy carries the version; the daily unit follows the write.
        QCoro::Task<std::optional<Note>> saving = container->notifier(noteMutationsProvider).updateNote(id, request);
        (void)co_await std::move(saving);
    };
    // This step does touch the view, so it first checks that the view is alive and that a label
    // exists.
    steps.onStatus = [this, guard = m_lifetime.guard()](models::EditorSaveStatus status) {
        if (!guard || !m_status)
            return;
        using S = models::EditorSaveStatus;
        // The time is passed only for a finished save; while saving or after an error the label
        // gets none.
        m_status->setStatus(status == S::saving, status == S::saved ? std::optional(toolkit::time::clock().now())
                                                                    : std::nullopt,
                            status == S::error);
    };
    // The daily note keeps no local draft, so both draft steps finish at once.
    steps.saveDraft = []() -> QCoro::Task<> { co_return; };
    steps.clearDraft = []() -> QCoro::Task<> { co_return; };
    // The baseline comes from the controller and not from the note, so that it matches what the
    // snapshot step returns for unedited content.
    m_autosaver = std::make_unique<editor::EditorAutosaver>(std::move(steps), m_controller->toStoredContent(),
                                                             m_controller->isEmpty());
    m_editor = new editor::ParagraphEditor(m_controller);
    m_editor->setObjectName(QStringLiteral("dailyNoteEditor"));
    m_editor->setPlaceholderText(QStringLiteral("Start today's note…"));
    m_editor->setContentsMargins(16, 0, 16, 0);
    m_editor->setOnEdited([this] {
        if (m_autosaver)
            m_autosaver->markDirty();
    });
    // Routes the editor's focus changes through eventFilter(), which saves when the focus leaves.
    m_editor->installEventFilter(this);
    layout()->addWidget(m_editor);
    m_status = new editor::SaveStatusLabel;
    m_status->setContentsMargins(16, 4, 16, 8);
    // Until the first save here, the label shows when the note was last updated.
    m_status->setStatus(false, note.updatedAt);
    layout()->addWidget(m_status);
}

bool DailyNoteView::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the editor saves what it holds.
    if (watched == m_editor && event->type() == QEvent::FocusOut && m_autosaver)
        toolkit::async::runDetached(
            [](editor::EditorAutosaver *saver, toolkit::async::Lifetime::Guard guard) -> QCoro::Task<> {
                if (!guard)
                    co_return;
                QCoro::Task<> saving = saver->saveNow();
                co_await std::move(saving);
            }(m_autosaver.get(), m_lifetime.guard()),
            QStringLiteral("[DailyNote] save on leaving"));
    // The event is passed on and not swallowed, so the editor still handles its own loss of focus.
    return DetailContentView::eventFilter(watched, event);
}

void registerDailyNoteView()
{
    // The content argument is ignored because the view reads its note from the provider.
    panels::setDetailContentBuilder(panels::DetailPanelKind::todaysNote,
                                    [](toolkit::state::Container &container, const panels::DetailPanelContent &) {
                                        return new DailyNoteView(container);
                                    });
}

} // namespace notes
