#include "app/features/task_detail/state/task_detail_editors.h"

#include "app/features/links/links_module.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/mention_text/state/mention_markup.h"
#include "app/components/mention_text/state/mention_spans.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/core/sync/pending_saves.h"
#include "app/features/editor/editor_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <stdexcept>

namespace task_detail {

using editor::EditorAutosaver;
using editor::EditorSaveStatus;
using editor::UnifiedEditorController;

namespace {

const QString kKind = QStringLiteral("task");

} // namespace

struct TaskDetailEditors::Source {
    QString title;                  // the field's text, labels included
    QList<MentionSpan> titleSpans;
    QList<MentionSpan> descriptionSpans;
    QString loadedTitle;            // the stored title the field was last filled from, or saved
    std::shared_ptr<UnifiedEditorController> controller;
    QString loadedContent;          // the description's stored content as loaded, or last saved
    // The server's update time of the task the loaded content came from: a draft names it, so
    // that it is put back only while the task still has it.
    std::optional<toolkit::time::Timestamp> loadedUpdatedAt;
    std::optional<Task> lastTask;
    std::optional<Task> savedFor;   // the task the saver was made for
    // The version the fields were read at: a save is refused when another device has changed a
    // field that is being edited here since then.
    std::optional<qint64> readVersion;
    tasks::TaskMutations *mutations = nullptr;
    toolkit::async::Lifetime::Guard mutationsAlive;
    std::shared_ptr<const editor::EditorDraftStore> drafts;
    // After each save the server has answered: what shows the task's links loads again.
    std::function<void(const QString &taskId)> saved;

    [[nodiscard]] QString snapshot() const
    {
        return title + QLatin1Char(' ') + (controller ? controller->toStoredContent() : QString());
    }
    [[nodiscard]] bool empty() const
    {
        return (!controller || controller->isEmpty()) && title.trimmed().isEmpty();
    }
    // The field holds typed text that is not on the server yet.
    [[nodiscard]] bool titleEdited() const
    {
        return title.trimmed() != mention_text::mentionFieldText(loadedTitle).text.trimmed();
    }
    [[nodiscard]] bool descriptionEdited() const
    {
        return controller && controller->toStoredContent() != loadedContent;
    }
};

namespace {

using Source = TaskDetailEditors::Source;

// The save of one pass: it reads the source as it is when the pass runs.
QCoro::Task<> saveTask(std::shared_ptr<Source> source)
{
    if (!source->controller || !source->savedFor)
        co_return;
    const Task task = source->lastTask && source->lastTask->id == source->savedFor->id ? *source->lastTask
                                                                                    : *source->savedFor;
    const std::optional<models::UpdateTaskRequest> request = TaskDetailEditors::saveRequest(
        task, source->title, source->titleSpans, *source->controller, source->loadedContent);
    if (!request)
        co_return;
    if (!source->mutationsAlive)
        throw std::runtime_error("the window closed before the save");
    const QString content = source->controller->toStoredContent();
    models::UpdateTaskRequest sent = *request;
    sent.expectedVersion = source->readVersion;
    QCoro::Task<std::optional<Task>> updating = source->mutations->updateTask(task.id, std::move(sent));
    const std::optional<Task> updated = co_await std::move(updating);
    // The reply is at least as fresh as any record the screen handed in before it.
    if (updated && (!source->lastTask || source->lastTask->version <= updated->version))
        source->lastTask = updated;
    if (updated && (!source->readVersion || *source->readVersion < updated->version))
        source->readVersion = updated->version;
    source->loadedContent = content;
    if (updated)
        source->loadedUpdatedAt = updated->updatedAt;
    if (request->title)
        source->loadedTitle = *request->title;
    if (updated && source->saved)
        source->saved(updated->id);
}

QCoro::Task<> flushFor(TaskDetailEditors *editors, toolkit::async::Lifetime::Guard alive)
{
    if (!alive)
        co_return;
    QCoro::Task<bool> flushing = editors->flush();
    (void)co_await std::move(flushing);
}


} // namespace

std::optional<models::UpdateTaskRequest>
TaskDetailEditors::saveRequest(const Task &task, const QString &titleText, const QList<MentionSpan> &titleSpans,
                               const UnifiedEditorController &description, const QString &loadedContent)
{
    models::UpdateTaskRequest request;
    bool any = false;
    // A blank title is never sent: the task keeps its name until one is typed.
    const QString typed = titleText.trimmed();
    if (!typed.isEmpty()) {
        const QString title = mention_text::applyMentionMarkup(typed, titleSpans);
        if (title != task.title) {
            request.title = title;
            any = true;
        }
    }
    // The description goes only when it changed here: an unchanged one would overwrite a newer
    // description saved elsewhere meanwhile.
    const QString content = description.toStoredContent();
    if (content != loadedContent) {
        if (!description.plainText().trimmed().isEmpty())
            request.description = description.toMarkdown().trimmed();
        else if (task.description)
            request.description = models::cleared;
        if (!description.isEmpty())
            request.descriptionDelta = content;
        else if (task.descriptionDelta)
            request.descriptionDelta = models::cleared;
        any = any || !request.description.isKept() || !request.descriptionDelta.isKept();
    }
    if (!any)
        return std::nullopt;
    return request;
}

TaskDetailEditors::TaskDetailEditors(toolkit::state::Container &container, Hooks hooks)
    : m_container(container), m_hooks(std::move(hooks)), m_source(std::make_shared<Source>())
{
    m_source->saved = [&container, alive = m_lifetime.guard()](const QString &taskId) {
        if (alive)
            links::invalidateEntityLinks(container, kKind, taskId);
    };
}

TaskDetailEditors::~TaskDetailEditors()
{
    m_lifetime.end();
    release(true);
}

const QString &TaskDetailEditors::titleText() const
{
    return m_source->title;
}

const QList<MentionSpan> &TaskDetailEditors::titleSpans() const
{
    return m_source->titleSpans;
}

const QList<MentionSpan> &TaskDetailEditors::descriptionSpans() const
{
    return m_source->descriptionSpans;
}

std::shared_ptr<UnifiedEditorController> TaskDetailEditors::descriptionController() const
{
    return m_source->controller;
}

std::optional<Task> TaskDetailEditors::lastTask() const
{
    return m_source->lastTask;
}

void TaskDetailEditors::syncFromTask(const Task &task)
{
    Source &source = *m_source;
    // A record older than the one the fields were read from brings nothing newer.
    if (source.controller && source.readVersion && task.version < *source.readVersion)
        return;
    source.lastTask = task;
    const bool titleEdited = source.controller && source.titleEdited();
    const bool descriptionEdited = source.descriptionEdited();
    const QString description = task.description.value_or(QString());
    const bool descriptionChanged = description != m_lastDescription;
    if (descriptionChanged && !descriptionEdited) {
        m_lastDescription = description;
        source.descriptionSpans = mention_text::parseMentionSpans(description);
    }
    // A field being edited keeps its text and the version it was read at, so that a change made
    // to it elsewhere meanwhile is refused on save; the other fields follow the record.
    bool conflicting = false;
    if (titleEdited) {
        conflicting = task.title != source.loadedTitle;
    } else if (!m_lastTitle || task.title != source.loadedTitle) {
        m_lastTitle = task.title;
        const mention_text::MentionFieldText shown = mention_text::mentionFieldText(task.title);
        source.title = shown.text;
        source.titleSpans = shown.spans;
        source.loadedTitle = task.title;
        if (m_hooks.onTitleReplaced)
            m_hooks.onTitleReplaced(shown.text, shown.spans);
    }
    if (!source.controller) {
        createEditors(task);
        return;
    }
    const UnifiedEditorController stored(task.description, task.descriptionDelta, source.descriptionSpans);
    const QString storedContent = stored.toStoredContent();
    if (descriptionEdited) {
        conflicting = conflicting || storedContent != source.loadedContent;
    } else if (storedContent != source.loadedContent) {
        const bool wasEditable = source.controller->isEditable();
        source.controller->reloadStored(task.description, task.descriptionDelta, source.descriptionSpans);
        source.loadedContent = source.controller->toStoredContent();
        if (source.controller->isEditable() != wasEditable && m_hooks.onDescriptionReplaced)
            m_hooks.onDescriptionReplaced();
    }
    if (!conflicting) {
        source.readVersion = task.version;
        source.loadedUpdatedAt = task.updatedAt;
    }
    // Nothing typed is waiting: the loaded text is what the server holds.
    if (!titleEdited && !descriptionEdited && m_autosaver && !m_autosaver->isSaving() && !m_dirty)
        m_autosaver->resetBaseline(source.snapshot(), source.empty());
}

void TaskDetailEditors::createEditors(const Task &task)
{
    Source &source = *m_source;
    source.controller = std::make_shared<UnifiedEditorController>(task.description, task.descriptionDelta,
                                                                  source.descriptionSpans);
    source.loadedContent = source.controller->toStoredContent();
    source.loadedUpdatedAt = task.updatedAt;
    source.savedFor = task;
    source.readVersion = task.version;
    tasks::TaskMutations &mutations = m_container.notifier(tasks::taskMutationsProvider);
    source.mutations = &mutations;
    source.mutationsAlive = mutations.lifetime();
    source.drafts = m_container.read(editor::editorDraftStoreProvider);

    const std::shared_ptr<Source> shared = m_source;
    const QString id = task.id;
    EditorAutosaver::Steps steps;
    steps.snapshot = [shared] { return shared->snapshot(); };
    steps.isEmpty = [shared] { return shared->empty(); };
    steps.save = [shared] { return saveTask(shared); };
    steps.saveDraft = [shared, id]() -> QCoro::Task<> {
        if (!shared->drafts || !shared->controller)
            return [] () -> QCoro::Task<> { co_return; }();
        return shared->drafts->saveDraft(kKind, id, shared->controller->toStoredContent(), shared->title,
                                         shared->loadedUpdatedAt);
    };
    steps.clearDraft = [shared, id]() -> QCoro::Task<> {
        if (!shared->drafts)
            return [] () -> QCoro::Task<> { co_return; }();
        return shared->drafts->clearDraft(kKind, id);
    };
    steps.onStatus = [this, alive = m_lifetime.guard()](EditorSaveStatus status) {
        if (alive)
            onStatus(status);
    };
    m_autosaver = std::make_unique<EditorAutosaver>(std::move(steps), source.snapshot(), source.empty());
    m_pendingSaves = m_container.read(core::sync::pendingSavesProvider);
    m_pendingSave = m_pendingSaves->add([this, alive = m_lifetime.guard()] { return flushFor(this, alive); });
    if (m_hooks.onDescriptionReplaced)
        m_hooks.onDescriptionReplaced();
    startDraftRestore(task);
}

void TaskDetailEditors::startDraftRestore(Task task)
{
    if (!m_source->drafts)
        return;
    toolkit::async::runDetached(
        [](TaskDetailEditors *self, toolkit::async::Lifetime::Guard alive, std::shared_ptr<Source> source,
           Task task) -> QCoro::Task<> {
            UnifiedEditorController *controller = source->controller.get();
            auto stillCurrent = [self, alive, source, controller] {
                return alive && self->m_source == source && source->controller.get() == controller
                       && (!self->m_hooks.isShown || self->m_hooks.isShown());
            };
            auto setTitle = [self, source](const QString &title) {
                source->title = title;
                if (self->m_hooks.onTitleReplaced)
                    self->m_hooks.onTitleReplaced(title, source->titleSpans);
            };
            std::shared_ptr<const editor::EditorDraftStore> drafts = source->drafts;
            // The page may open on a cached copy: a draft is put back only while the server's copy
            // still has the time it was based on, so ask the server first; unreachable, the
            // cached copy stands.
            toolkit::time::Timestamp lastUpdate = task.updatedAt;
            std::shared_ptr<repositories::TaskRepository> repository =
                self->m_container.read(repositories::taskRepositoryProvider);
            try {
                QCoro::Task<Task> fetching = repository->getTask(task.id);
                const Task fresh = co_await std::move(fetching);
                if (!stillCurrent())
                    co_return;
                lastUpdate = fresh.updatedAt;
            } catch (const std::exception &error) {
                if (!stillCurrent())
                    co_return;
                appLog(QStringLiteral("[DetailPanelTask] draft check against the server failed (continuing): ")
                       + QString::fromUtf8(error.what()));
            }
            QCoro::Task<bool> restoring =
                drafts->restoreIfNewer(controller, task.id, kKind, stillCurrent, lastUpdate, setTitle);
            const bool restored = co_await std::move(restoring);
            if (!restored || !stillCurrent())
                co_return;
            // The restored text is an edit that is not on the server yet.
            self->markDirty();
            feedback::showToast(self->m_container, QStringLiteral("Restored unsaved changes"));
        }(this, m_lifetime.guard(), m_source, std::move(task)),
        QStringLiteral("[DetailPanelTask] draft restore"));
}

void TaskDetailEditors::onStatus(EditorSaveStatus status)
{
    if (m_hooks.isShown && !m_hooks.isShown())
        return;
    m_saving = status == EditorSaveStatus::saving;
    switch (status) {
    case EditorSaveStatus::saved:
        m_lastSavedAt = toolkit::time::clock().now();
        m_failed = false;
        if (!m_autosaver || !m_autosaver->isDirty())
            m_dirty = false;
        break;
    case EditorSaveStatus::error:
        m_failed = true;
        break;
    case EditorSaveStatus::saving:
        m_failed = false;
        break;
    case EditorSaveStatus::dirty:
        break;
    }
    if (m_hooks.onChanged)
        m_hooks.onChanged();
}

void TaskDetailEditors::titleEdited(const QString &text)
{
    if (text == m_source->title)
        return;
    m_source->title = text;
    markDirty();
}

void TaskDetailEditors::setTitleSpans(QList<MentionSpan> spans)
{
    m_source->titleSpans = std::move(spans);
}

void TaskDetailEditors::descriptionEdited()
{
    markDirty();
}

void TaskDetailEditors::setDescriptionSpans(QList<MentionSpan> spans)
{
    m_source->descriptionSpans = std::move(spans);
}

void TaskDetailEditors::markDirty()
{
    if (!m_dirty) {
        m_dirty = true;
        if (m_hooks.onChanged)
            m_hooks.onChanged();
    }
    if (m_autosaver)
        m_autosaver->markDirty();
}

QCoro::Task<bool> TaskDetailEditors::flush()
{
    if (!m_autosaver)
        co_return true;
    // Only the saver is touched: the editors may go while the save runs.
    QCoro::Task<bool> flushing = m_autosaver->flush();
    const bool clean = co_await std::move(flushing);
    co_return clean;
}

void TaskDetailEditors::release(bool disposeTitle)
{
    (void)disposeTitle; // the title is plain text here: nothing to give back
    std::unique_ptr<EditorAutosaver> saver = std::move(m_autosaver);
    m_pendingSave.reset();
    // The last save runs on after the editors; closing the window waits for it.
    std::shared_ptr<void> counted;
    if (saver && m_pendingSaves)
        counted = m_pendingSaves->running();
    const std::shared_ptr<Source> closing = m_source;
    auto fresh = std::make_shared<Source>(*closing);
    fresh->controller.reset();
    m_source = std::move(fresh);
    m_dirty = false;
    m_saving = false;
    m_failed = false;
    m_lastTitle.reset();
    m_lastDescription.reset();
    // The controller lives until the last save has read it.
    editor::flushEditorThen(std::move(saver), [closing, counted] {
        if (closing->controller)
            closing->controller->dispose();
        closing->controller.reset();
    });
}

void TaskDetailEditors::discard()
{
    m_pendingSave.reset();
    if (m_autosaver) {
        m_autosaver->dispose();
        m_autosaver.reset();
    }
    if (m_source->controller)
        m_source->controller->dispose();
    auto fresh = std::make_shared<Source>(*m_source);
    fresh->controller.reset();
    m_source = std::move(fresh);
    m_dirty = false;
    m_saving = false;
    m_failed = false;
    m_lastTitle.reset();
    m_lastDescription.reset();
}

} // namespace task_detail
