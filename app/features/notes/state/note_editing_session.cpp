/*
 * Keeps one note open for editing and settles who wins between typed text, a local draft and newer
 * server copies. bind makes a binding whose autosaver calls back into the steps set there;
 * markEdited and titleEdited mark it dirty, and saves go through saveBinding. Server copies wait
 * in pendingRemote until applyPendingRemote finds no edit, focus, save or draft check in the way.
 * The last save of a released binding may end after the session is gone, so the steps reach the
 * session only behind a lifetime guard and share the rest through Shared.
 */
#include "app/features/notes/state/note_editing_session.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/sync/pending_saves.h"
#include "app/features/editor/editor_module.h"
#include "app/features/notes/state/note_mutations.h"
#include "app/models/json_value.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

#include <stdexcept>

namespace notes {

using editor::EditorAutosaver;
using editor::EditorSaveStatus;
using editor::UnifiedEditorController;
using toolkit::async::Lifetime;

namespace {

const QString kKind = QStringLiteral("note");

QCoro::Task<> nothingToDo()
{
    co_return;
}

// Nothing would be left: no body and, where the title may be edited, no title.
bool emptyForSave(const NoteEditBinding &binding, bool titleEditable)
{
    // A title that may not be edited does not count: such a note is empty as soon as its body is.
    return binding.controller->isEmpty() && (!titleEditable || binding.title.trimmed().isEmpty());
}

} // namespace

// What the session shares with its bindings' savers, which may outlive it by their last save.
struct NoteEditingSession::Shared {
    // Used only after mutationsAlive was checked, as a late save may run when the mutations are
    // gone.
    NoteMutations *mutations = nullptr;
    Lifetime::Guard mutationsAlive;
    std::shared_ptr<const editor::EditorDraftStore> drafts;
    bool titleEditable = false;
    bool sendClearedTitle = false;
    std::function<void(const std::exception_ptr &)> onSaveFailed; // checks the session is alive
};

QString NoteEditBinding::baseline() const
{
    // The title goes in untrimmed, so a space typed at its end changes the baseline although
    // saveBinding sends the trimmed title.
    return title + QLatin1Char(' ') + controller->toStoredContent();
}

bool sameStoredContent(const std::optional<QString> &stored, const QString &other)
{
    // A server copy without a delta counts as different, so applyPendingRemote reloads the editor
    // from its plain content.
    if (!stored || stored->isEmpty())
        return false;
    const std::optional<toolkit::json::Json> a = toolkit::json::tryParse(stored->toUtf8());
    const std::optional<toolkit::json::Json> b = toolkit::json::tryParse(other.toUtf8());
    // Text that does not parse on either side also counts as different.
    return a && b && models::jsonDeepEquals(*a, *b);
}

int countWords(const QString &text)
{
    // Punctuation does not split a word: "well-known fact" counts 2.
    static const QRegularExpression word(QStringLiteral("\\S+"));
    int count = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

namespace {

using Shared = NoteEditingSession::Shared;

// One save: the title as typed (the stored one when it may not be edited or is blank) and the
// body; the mutations send the version the notes list or the cached copy holds.
QCoro::Task<> saveBinding(std::weak_ptr<NoteEditBinding> weak, std::shared_ptr<Shared> shared)
{
    // The strong reference keeps the binding and its controller alive until the save has ended.
    const std::shared_ptr<NoteEditBinding> binding = weak.lock();
    if (!binding)
        co_return;
    // Throws instead of returning, so that text which was never sent does not pass for saved.
    if (!shared->mutationsAlive)
        throw std::runtime_error("the window closed before the save");
    // With an editable title of only spaces, "" is sent when sendClearedTitle is set, else the
    // stored title. Where the title is not editable, the stored one is sent whatever was typed.
    QString title = binding->title.trimmed();
    if (!shared->titleEditable || (title.isEmpty() && !shared->sendClearedTitle))
        title = binding->note.title;
    models::UpdateNoteRequest request;
    request.title = title;
    request.contentDelta = binding->controller->toStoredContent();
    std::optional<Note> result;
    try {
        QCoro::Task<std::optional<Note>> updating = shared->mutations->updateNote(binding->note.id, request);
        result = co_await std::move(updating);
    } catch (...) {
        if (shared->onSaveFailed)
            shared->onSaveFailed(std::current_exception());
        throw;
    }
    // No result means the write was queued offline. The flag then keeps the draft and holds back
    // differing server copies, while version and update time stay those of the last server copy.
    binding->offlinePending = !result;
    if (result) {
        binding->knownVersion = std::max(binding->knownVersion, result->version);
        binding->basedOn = result->updatedAt;
    }
}

QCoro::Task<> flushBinding(std::weak_ptr<NoteEditBinding> weak)
{
    const std::shared_ptr<NoteEditBinding> binding = weak.lock();
    // The autosaver is gone once release has moved it out; that path runs its own last flush.
    if (!binding || !binding->autosaver)
        co_return;
    QCoro::Task<bool> flushing = binding->autosaver->flush();
    (void)co_await std::move(flushing);
}

} // namespace

NoteEditingSession::NoteEditingSession(toolkit::state::Container &container, Options options)
    : m_container(container), m_options(std::move(options)), m_shared(std::make_shared<Shared>())
{
    NoteMutations &mutations = container.notifier(noteMutationsProvider);
    m_shared->mutations = &mutations;
    m_shared->mutationsAlive = mutations.lifetime();
    m_shared->drafts = container.read(editor::editorDraftStoreProvider);
    m_shared->titleEditable = m_options.titleEditable;
    m_shared->sendClearedTitle = m_options.sendClearedTitle;
    // Shared can outlive the session, so the guard is checked before anything of this is touched.
    m_shared->onSaveFailed = [this, alive = m_lifetime.guard()](const std::exception_ptr &error) {
        if (!alive || !mounted())
            return;
        m_lastFailure = error;
        if (m_options.onSaveFailed)
            m_options.onSaveFailed(error);
    };
    m_pendingSaves = container.read(core::sync::pendingSavesProvider);
}

NoteEditingSession::~NoteEditingSession()
{
    dispose();
}

bool NoteEditingSession::mounted() const
{
    // An owner that gave no isMounted counts as shown until the session is disposed.
    return !m_disposed && (!m_options.isMounted || m_options.isMounted());
}

bool NoteEditingSession::isCurrent(const std::shared_ptr<NoteEditBinding> &binding) const
{
    return binding && binding == m_binding;
}

void NoteEditingSession::bind(const Note &note)
{
    if (m_disposed)
        return;
    if (m_binding && m_binding->note.id == note.id)
        return;
    // Moving m_binding out empties it, so status reports from the old note's last save no longer
    // pass isCurrent.
    if (m_binding)
        release(std::move(m_binding));

    auto binding = std::make_shared<NoteEditBinding>();
    binding->note = note;
    binding->controller = std::make_shared<UnifiedEditorController>(note.content, note.contentDelta);
    binding->title = note.title;
    binding->knownVersion = note.version;
    binding->basedOn = note.updatedAt;

    // The binding owns the autosaver and the autosaver owns these steps: a strong reference here
    // would form a cycle, and neither would be freed.
    const std::weak_ptr<NoteEditBinding> weak = binding;
    const std::shared_ptr<Shared> shared = m_shared;
    const bool titleEditable = m_options.titleEditable;
    const QString id = note.id;
    EditorAutosaver::Steps steps;
    steps.snapshot = [weak] {
        const auto b = weak.lock();
        return b ? b->baseline() : QString();
    };
    steps.save = [weak, shared] { return saveBinding(weak, shared); };
    steps.isEmpty = [weak, titleEditable] {
        const auto b = weak.lock();
        // A binding that is gone has nothing to save and counts as empty.
        return !b || emptyForSave(*b, titleEditable);
    };
    steps.onStatus = [this, alive = m_lifetime.guard(), weak](EditorSaveStatus status) {
        if (alive)
            onStatus(weak.lock(), status);
    };
    steps.saveDraft = [weak, shared, id, titleEditable]() -> QCoro::Task<> {
        const auto b = weak.lock();
        if (!b || !shared->drafts)
            return nothingToDo();
        // The draft carries basedOn, which restoreDraft later hands to the store to decide whether
        // the draft still fits the note.
        return shared->drafts->saveDraft(kKind, id, b->controller->toStoredContent(),
                                         titleEditable ? std::optional<QString>(b->title) : std::nullopt,
                                         b->basedOn);
    };
    steps.clearDraft = [weak, shared, id]() -> QCoro::Task<> {
        // A save kept in this device's queue has not reached the server: its draft stays.
        const auto b = weak.lock();
        if (!shared->drafts || (b && b->offlinePending))
            return nothingToDo();
        return shared->drafts->clearDraft(kKind, id);
    };
    // The saver starts from the content as loaded, so opening a note is not an edit.
    binding->autosaver = std::make_unique<EditorAutosaver>(std::move(steps), binding->baseline(),
                                                           emptyForSave(*binding, titleEditable));

    // Must be set before restoreDraft, whose checks compare against m_binding and which reads the
    // title back from m_titleText.
    m_binding = binding;
    m_lastSavedAt.reset();
    m_isSaving = false;
    m_saveFailed = false;
    m_titleText = note.title;
    updateWordCount();
    // Holds only a weak reference: an entry run after the binding is gone does nothing.
    if (m_pendingSaves)
        m_pendingSave = m_pendingSaves->add([weak] { return flushBinding(weak); });
    restoreDraft(binding);
}

void NoteEditingSession::release(std::shared_ptr<NoteEditBinding> binding)
{
    if (!binding)
        return;
    // The entry is dropped first, since the flush below takes over the last save.
    m_pendingSave.reset();
    // The last save runs on after the binding was let go; closing the window waits for it.
    std::shared_ptr<void> counted;
    if (binding->autosaver && m_pendingSaves)
        counted = m_pendingSaves->running();
    // Only the saver leaves the binding. The callback below holds the binding itself, so the steps
    // can still lock their weak references during the last save, and it holds the running token
    // until that save is over.
    std::unique_ptr<EditorAutosaver> saver = std::move(binding->autosaver);
    // The controller lives until that save has read it.
    editor::flushEditorThen(std::move(saver), [binding, counted] { binding->controller->dispose(); });
}

void NoteEditingSession::restoreDraft(std::shared_ptr<NoteEditBinding> binding)
{
    // Without a draft store there is no check to wait for; were restoring left true, server copies
    // would never be taken.
    if (!m_shared->drafts) {
        binding->restoring = false;
        return;
    }
    // The coroutine gets its state as parameters, which are copied into its frame; captures would
    // die with the temporary lambda at the first suspension.
    toolkit::async::runDetached(
        [](NoteEditingSession *self, Lifetime::Guard alive,
           std::shared_ptr<NoteEditBinding> binding) -> QCoro::Task<> {
            const qint64 version = binding->knownVersion;
            auto stillCurrent = [self, alive, binding, version] {
                // A draft is put back only if nothing moved during the check: the same note is
                // bound, no server copy waits and no save raised the version.
                return alive && self->mounted() && self->isCurrent(binding) && !binding->pendingRemote
                       && binding->knownVersion == version;
            };
            std::function<void(const QString &)> setTitle;
            if (self->m_options.titleEditable)
                setTitle = [self, alive](const QString &title) {
                    if (alive)
                        self->m_titleText = title;
                };
            // A copy of the pointer keeps the store alive across the wait, even if the session
            // ends meanwhile.
            const std::shared_ptr<const editor::EditorDraftStore> drafts = self->m_shared->drafts;
            bool restored = false;
            std::exception_ptr failure;
            try {
                QCoro::Task<bool> restoring = drafts->restoreIfNewer(
                    binding->controller.get(), binding->note.id, kKind, stillCurrent, binding->basedOn,
                    setTitle);
                restored = co_await std::move(restoring);
            } catch (...) {
                // Kept and rethrown at the end, so that a failed check still clears restoring and
                // lets a waiting server copy in.
                failure = std::current_exception();
            }
            // Server copies wait for the check, never for ever.
            binding->restoring = false;
            if (alive && self->mounted() && self->isCurrent(binding)) {
                if (restored) {
                    // The restored text is an edit the server does not have yet.
                    binding->title = self->m_titleText;
                    self->markEdited();
                    feedback::showToast(self->m_container, QStringLiteral("Restored unsaved changes"),
                                        feedback::ToastTone::info);
                    if (self->m_options.onChanged)
                        self->m_options.onChanged();
                } else {
                    self->applyPendingRemote();
                }
            }
            if (failure)
                std::rethrow_exception(failure);
        }(this, m_lifetime.guard(), std::move(binding)),
        QStringLiteral("[NoteEditingSession] draft restore"));
}

void NoteEditingSession::onStatus(const std::shared_ptr<NoteEditBinding> &binding, EditorSaveStatus status)
{
    if (!mounted() || !isCurrent(binding))
        return;
    const bool saving = status == EditorSaveStatus::saving;
    const bool saved = status == EditorSaveStatus::saved;
    const bool failed = status == EditorSaveStatus::error;
    // Reports that change nothing visible are dropped. Saved and failed ones always pass, as they
    // update the time or the failure.
    if (saving == m_isSaving && !saved && !failed)
        return;
    m_isSaving = saving;
    // A failure stands until a save goes through: typing after it saves nothing yet.
    if (failed)
        m_saveFailed = true;
    if (saved) {
        m_saveFailed = false;
        m_lastFailure = nullptr;
        m_lastSavedAt = toolkit::time::clock().now();
        // After the saver's own bookkeeping: it still counts as saving while it reports.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = m_lifetime.guard()] {
            if (alive)
                applyPendingRemote();
        });
    }
    if (m_options.onChanged)
        m_options.onChanged();
}

bool NoteEditingSession::savedOnDevice() const
{
    // A running or failed save hides this state, so the label does not claim that the newest text
    // is queued.
    return m_binding && m_binding->offlinePending && !m_isSaving && !m_saveFailed;
}

void NoteEditingSession::updateWordCount()
{
    if (!m_options.trackWordCount || !m_binding)
        return;
    // Counted per block and kept by revision: a keystroke reads only the block it changed.
    const int count = m_binding->controller->wordCount();
    // The owner is told only when the number changes, not at each keystroke.
    if (count == m_wordCount)
        return;
    m_wordCount = count;
    if (m_options.onWordCount)
        m_options.onWordCount(count);
}

void NoteEditingSession::markEdited()
{
    if (!m_binding || m_disposed)
        return;
    // The count is updated first, so it does not wait for the save.
    updateWordCount();
    m_binding->autosaver->markDirty();
}

void NoteEditingSession::titleEdited(const QString &text)
{
    // Text equal to the title already held is no edit, so a field refilled from titleText after a
    // server copy was taken does not mark the note dirty.
    if (!m_binding || m_disposed || !m_options.titleEditable || text == m_titleText)
        return;
    m_titleText = text;
    m_binding->title = text;
    markEdited();
}

void NoteEditingSession::flushNow()
{
    if (!m_binding || m_disposed)
        return;
    // The binding is passed along, so the save stays with the note that lost the focus even if
    // another is bound before it ends.
    toolkit::async::runDetached(
        [](NoteEditingSession *self, Lifetime::Guard alive,
           std::shared_ptr<NoteEditBinding> binding) -> QCoro::Task<> {
            try {
                QCoro::Task<> saving = binding->autosaver->saveNow();
                co_await std::move(saving);
            } catch (...) {
                // The saver reports its own failures.
            }
            // Takes the session's current binding, which may differ from the one just saved; the
            // guard comes first because the session may have ended during the save.
            if (alive)
                self->applyPendingRemote();
        }(this, m_lifetime.guard(), m_binding),
        QStringLiteral("[NoteEditingSession] flush"));
}

QCoro::Task<bool> NoteEditingSession::flush()
{
    // The local reference keeps the binding alive over the wait.
    const std::shared_ptr<NoteEditBinding> binding = m_binding;
    if (!binding || !binding->autosaver || m_disposed)
        co_return true;
    QCoro::Task<bool> flushing = binding->autosaver->flush();
    co_return co_await std::move(flushing);
}

void NoteEditingSession::offerRemote(const std::optional<Note> &note)
{
    if (!note || !m_binding || m_disposed)
        return;
    // With version 5 known, a copy of version 5 or lower is ignored, such as the echo of an own
    // save; version 6 is kept and tried at once.
    if (note->id != m_binding->note.id || m_binding->knownVersion >= note->version)
        return;
    m_binding->pendingRemote = note;
    applyPendingRemote();
}

void NoteEditingSession::applyPendingRemote()
{
    const std::shared_ptr<NoteEditBinding> binding = m_binding;
    if (!binding || !binding->pendingRemote || !mounted())
        return;
    NoteEditBinding &b = *binding;
    // Checked again because a save may have caught up while the copy waited: if version 6 waits
    // and the own save returned 6, the copy is dropped.
    if (b.knownVersion >= b.pendingRemote->version) {
        b.pendingRemote.reset();
        return;
    }
    // What the user is typing, or a save of it, comes first.
    if (b.restoring || (m_options.isEditing && m_options.isEditing()) || !b.autosaver
        || b.autosaver->isDirty() || b.autosaver->isSaving())
        return;
    const Note p = *b.pendingRemote;
    // Compared as JSON, so a different key order does not reload the editor.
    const bool contentChanged = !sameStoredContent(p.contentDelta, b.controller->toStoredContent());
    // Text queued offline has not reached the server: it wins for now.
    if (b.offlinePending && contentChanged)
        return;
    // Version and update time are taken even when the text is the same, so that later drafts name
    // the server's current time; the owner is told only if title or content changed.
    b.pendingRemote.reset();
    b.offlinePending = false;
    b.knownVersion = p.version;
    b.basedOn = p.updatedAt;
    b.note = p;
    const bool titleChanged = m_options.titleEditable && b.title != p.title;
    if (!contentChanged && !titleChanged)
        return;
    if (contentChanged) {
        b.controller->reloadStored(p.content, p.contentDelta, {});
        updateWordCount();
    }
    if (titleChanged) {
        b.title = p.title;
        m_titleText = p.title;
    }
    // The taken copy is what the server holds: it is not saved back.
    b.autosaver->resetBaseline(b.baseline(), emptyForSave(b, m_options.titleEditable));
    if (m_options.onChanged)
        m_options.onChanged();
}

void NoteEditingSession::dispose()
{
    if (m_disposed)
        return;
    // Set before the release, and the lifetime ended with it, so that reports and failures from
    // the last save no longer reach the session or its owner. A second call, as from the
    // destructor, does nothing.
    m_disposed = true;
    m_lifetime.end();
    release(std::move(m_binding));
    m_pendingSave.reset();
}

} // namespace notes
