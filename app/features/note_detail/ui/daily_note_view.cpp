/*
 * Keeps today's note on screen in one of four states, worked out afresh from dailyNoteProvider
 * whenever it changes. sync() either swaps the whole body for a skeleton or a message, or passes
 * the loaded note to the editing session and on to bind(), which builds an editor around the
 * session's controller. Typing travels the other way: the editor marks the session edited, and the
 * session calls back into sessionChanged() to refresh the save status. m_state and m_boundId
 * record what is shown, so a repeated notification does not rebuild it.
 */
#include "app/features/note_detail/ui/daily_note_view.h"

#include "app/components/entities/ui/open_entity.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/editor/editor_module.h"
#include "app/features/notes/notes_module.h"

#include <QEvent>
#include <QVBoxLayout>

namespace note_detail {

using notes::dailyNoteProvider;
using models::Note;
using notes::NoteEditBinding;
using notes::NoteEditingSession;

DailyNoteView::DailyNoteView(toolkit::state::Container &container, QWidget *parent)
    : DetailContentView(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("dailyNoteView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    NoteEditingSession::Options options;
    // m_editor is null while a skeleton or message is up, so the session then hears that nobody is
    // editing.
    options.isEditing = [this] { return m_editor && m_editor->hasFocus(); };
    options.isMounted = [guard = m_lifetime.guard()] { return bool(guard); };
    // The guard is captured beside this and tested first, because the session may report after the
    // view has ended.
    options.onChanged = [this, guard = m_lifetime.guard()] {
        if (guard)
            sessionChanged();
    };
    m_session = std::make_unique<NoteEditingSession>(container, std::move(options));
    m_watch.on(dailyNoteProvider, [this](const auto &) { sync(); });
    // Shows what the provider already holds without waiting for a change. It has to come after
    // m_session is made, since a loaded note is handed straight to the session.
    sync();
}

DailyNoteView::~DailyNoteView()
{
    // The session's last save still runs after the view has gone.
    m_session.reset();
}

void DailyNoteView::flushPendingEdits()
{
    m_session->flushNow();
}

// The route is empty until a note is bound, and again after sync() leaves the note state; a bound
// id of "n1" gives "/notes/n1".
QString DailyNoteView::fullViewRoute() const
{
    return m_boundId.isEmpty() ? QString() : QStringLiteral("/notes/") + m_boundId;
}

void DailyNoteView::clearBody()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted. A stretch has
    // no widget, and deleting null does nothing.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_editor = nullptr;
    m_status = nullptr;
    m_message = nullptr;
    m_skeleton = nullptr;
}

void DailyNoteView::showMessage(const QString &text, bool retry)
{
    auto *label = new theme::TextLabel(text, {14, 400, 0, 1.4});
    structure::followAppColor(label, &theme::AppColors::textMuted);
    label->setContentsMargins(16, 16, 16, 16);
    label->setMaxLines(3);
    if (retry) {
        auto *press = new interaction::Pressable(label);
        press->setObjectName(QStringLiteral("dailyNoteRetry"));
        press->setLabel(text);
        // The tap just invalidates the provider. The outcome comes back through the watch, and
        // sync() replaces this message once the state is no longer "failed".
        press->setOnTap([this] { m_container.invalidate(dailyNoteProvider); });
        m_message = press;
    } else {
        m_message = label;
    }
    layout()->addWidget(m_message);
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}

void DailyNoteView::sync()
{
    const auto value = m_container.read(dailyNoteProvider);
    const std::optional<Note> *held = value.valueOrNull();
    // Two levels of empty are told apart: a null pointer means nothing has loaded yet, while a
    // pointer to an empty optional means the load finished and there is no note today. An error is
    // tested first, so it wins over a value that is still held.
    const QString state = value.hasError() ? QStringLiteral("failed")
                        : !held          ? QStringLiteral("loading")
                        : *held          ? QStringLiteral("note")
                                         : QStringLiteral("none");
    if (state == QStringLiteral("note")) {
        // Every loaded copy is offered; the session takes it only when nothing typed is at stake.
        m_session->offerRemote(**held);
        bind(**held);
        return;
    }
    if (state == m_state)
        return;
    m_state = state;
    m_boundId.clear();
    clearBody();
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

// The session is bound on each call, but the widgets are rebuilt only for a different id or after
// another state. A second copy of note "n1" therefore leaves the open editor, with its caret and
// focus, in place.
void DailyNoteView::bind(const Note &note)
{
    m_session->bind(note);
    if (m_state == QStringLiteral("note") && m_boundId == note.id)
        return;
    m_state = QStringLiteral("note");
    m_boundId = note.id;
    clearBody();
    const NoteEditBinding *binding = m_session->binding();
    if (!binding)
        return;
    // The editor as every full note editor is framed: find and replace with it.
    editor::NoteEditorView::Inputs inputs;
    inputs.controller = binding->controller;
    inputs.container = &m_container;
    inputs.mode = editor::EditorMode::full;
    inputs.placeholder = QStringLiteral("Start today's note…");
    inputs.mentions = true;
    inputs.mentionSearch = editor::publishedMentionSearch(m_container);
    inputs.entityKind = QStringLiteral("note");
    inputs.entityId = note.id;
    inputs.onChanged = [this] { m_session->markEdited(); };
    inputs.onMentionTapped = [this](const mention_text::MentionSpan &span) {
        entities::openEntityRoute(this, m_container, span.entityType, span.entityId);
    };
    auto *view = new editor::NoteEditorView(std::move(inputs));
    view->setObjectName(QStringLiteral("dailyNoteFrame"));
    // The frame goes into the layout, but focus belongs to the block editor inside it, so that
    // inner widget is what isEditing and eventFilter() look at.
    m_editor = view->editor();
    m_editor->setObjectName(QStringLiteral("dailyNoteEditor"));
    editor::acceptImageDrops(m_container, m_editor, QStringLiteral("note"), note.id);
    m_editor->installEventFilter(this);
    layout()->addWidget(view);
    m_status = new editor::SaveStatusLabel;
    m_status->setContentsMargins(16, 4, 16, 8);
    layout()->addWidget(m_status);
    sessionChanged();
}

void DailyNoteView::sessionChanged()
{
    if (!m_editor || !m_status)
        return;
    // A server copy the session took reaches the editor through its controller.
    m_status->setStatus(m_session->isSaving(), m_session->lastSavedAt(), m_session->saveFailed(),
                        m_session->savedOnDevice());
}

bool DailyNoteView::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the editor saves what it holds.
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        m_session->flushNow();
    // The focus event is observed, not consumed; the base class still decides what happens to it.
    return DetailContentView::eventFilter(watched, event);
}

void registerDailyNoteView()
{
    // The content argument is ignored because the provider already determines which note is
    // today's.
    panels::setDetailContentBuilder(panels::DetailPanelKind::todaysNote,
                                    [](toolkit::state::Container &container, const panels::DetailPanelContent &) {
                                        return new DailyNoteView(container);
                                    });
}

} // namespace note_detail
