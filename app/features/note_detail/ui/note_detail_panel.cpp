/*
 * Edits a single note, fixed by id at construction, inside the detail panel. The provider watch
 * drives sync(), which offers each loaded copy to the editing session; the first one makes build()
 * create the widgets, and later ones just refresh the facts line and the pin. Changes in the
 * session come back through sessionChanged(), which updates the save status and the title. An
 * event filter on the title, the editor and its viewport saves on leaving and keeps the title and
 * facts aligned with the text column.
 */
#include "app/features/note_detail/ui/note_detail_panel.h"

#include "app/components/entities/ui/open_entity.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/attachments/attachments_module.h"
#include "app/features/editor/editor_module.h"
#include "app/features/note_detail/ui/note_glyphs.h"
#include "app/features/note_detail/ui/note_header.h"
#include "app/features/notes/notes_module.h"
#include "app/features/search/search_module.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace note_detail {

using models::Note;

NoteDetailPanel::NoteDetailPanel(toolkit::state::Container &container, QString noteId, QWidget *parent)
    : DetailContentView(parent), m_container(container), m_noteId(std::move(noteId)), m_watch(container)
{
    setObjectName(QStringLiteral("noteDetailPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The options get the addresses of the widget pointers, not their values, because the widgets
    // do not exist yet and can be replaced later. The pointers must therefore be null whenever
    // their widget is gone.
    notes::NoteEditingSession::Options options =
        noteSessionOptions(m_lifetime.guard(), &m_editor, &m_title, &m_facts, [this] { sessionChanged(); });
    m_session = std::make_unique<notes::NoteEditingSession>(container, std::move(options));
    m_watch.on(notes::noteDetailFullProvider(m_noteId), [this](const auto &) { sync(); });
    // Runs once by hand to show what is already held. The session has to exist by now, because
    // sync() uses it as soon as there is a note.
    sync();
}

NoteDetailPanel::~NoteDetailPanel()
{
    // The session's last save still runs after the view has gone.
    m_lifetime.end();
    // The lifetime is ended before this step on purpose. reset() nulls m_session before the
    // session's destructor runs, so a sessionChanged() arriving in between would dereference null.
    m_session.reset();
}

void NoteDetailPanel::flushPendingEdits()
{
    m_session->flushNow();
}

QString NoteDetailPanel::fullViewRoute() const
{
    // The id is known from construction, so the route is complete even while the note is loading
    // or has failed to load.
    return QStringLiteral("/notes/") + m_noteId;
}

void NoteDetailPanel::clearBody()
{
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The nulls double as the sign that no body is built: lineUp() and sessionChanged() return
    // early on them, and the session options see them through the addresses they were given.
    m_body = nullptr;
    m_message = nullptr;
    m_titleRow = nullptr;
    m_factsRow = nullptr;
    m_title = nullptr;
    m_facts = nullptr;
    m_pin = nullptr;
    m_editor = nullptr;
    m_status = nullptr;
}

void NoteDetailPanel::showMessage(const QString &text)
{
    auto *label = new theme::TextLabel(text, {13, 400, 0, 1.4});
    structure::followAppColor(label, &theme::AppColors::textMuted);
    label->setObjectName(QStringLiteral("notePanelMessage"));
    label->setContentsMargins(16, 16, 16, 16);
    label->setMaxLines(3);
    m_message = label;
    layout()->addWidget(label);
    static_cast<QVBoxLayout *>(layout())->addStretch(1);
}

void NoteDetailPanel::sync()
{
    const auto value = m_container.read(notes::noteDetailFullProvider(m_noteId));
    // A held note is dealt with before hasError() is asked, so an error that still carries a note
    // leaves the editor open.
    const std::optional<Note> *held = value.valueOrNull();
    // Every copy is offered; the session takes it only when nothing typed is at stake.
    if (held && *held) {
        m_session->offerRemote(**held);
        m_session->bind(**held);
        // Building happens only on entering the note state. Rebuilding for each copy would throw
        // away the caret and focus of someone typing.
        if (m_state != QStringLiteral("note"))
            build(**held);
        else if (m_facts)
            m_facts->setNote(**held);
        // This also runs right after build(), which creates the pin with a plain muted glyph and
        // relies on this call to show the real state.
        if (m_pin)
            showPinState(m_pin, (**held).isPinned, 18);
        return;
    }
    // A non-null held can only be an empty optional here, since the filled case has returned: the
    // load finished and found no note.
    const QString state = held ? QStringLiteral("notFound") : value.hasError() ? QStringLiteral("failed")
                                                                               : QStringLiteral("loading");
    // While the unit reloads, what is shown stays.
    if (state == m_state || (state == QStringLiteral("loading") && !m_state.isEmpty()))
        return;
    // The skeleton thus appears only on the very first pass, while m_state is empty. A panel
    // showing "failed" keeps its message during a reload, whereas "notFound" after "note" does
    // replace the editor.
    m_state = state;
    clearBody();
    if (state == QStringLiteral("loading")) {
        layout()->addWidget(loading::skeletonLinesView(QStringLiteral("this note"), {0.5, 0.9, 0.8, 0.6},
                                                      QMarginsF(16, 16, 16, 16)));
        static_cast<QVBoxLayout *>(layout())->addStretch(1);
    } else if (state == QStringLiteral("failed")) {
        showMessage(QStringLiteral("Couldn't load note."));
    } else {
        showMessage(QStringLiteral("Note not found."));
    }
}

void NoteDetailPanel::build(const Note &note)
{
    const notes::NoteEditBinding *binding = m_session->binding();
    // m_state is set only once there is a binding. Without one the panel keeps its earlier state,
    // and the next sync() with a note tries to build again.
    if (!binding)
        return;
    m_state = QStringLiteral("note");
    clearBody();
    auto *column = static_cast<QVBoxLayout *>(layout());

    m_titleRow = new QWidget;
    m_titleRow->setObjectName(QStringLiteral("notePanelTitleRow"));
    auto *titleRow = new QHBoxLayout(m_titleRow);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    m_title = new NoteTitleField(16, false);
    m_title->setObjectName(QStringLiteral("notePanelTitle"));
    m_title->setPlaceholderText(QStringLiteral("Note title"));
    m_title->setAccessibleName(QStringLiteral("Note title"));
    // The editor is created further down, so the title field is given the address of m_editor and
    // sees the editor once it is there.
    bindTitleField(m_title, m_session.get(), &m_editor);
    m_title->installEventFilter(this);
    titleRow->addWidget(m_title, 1);
    auto *files = new interaction::Pressable(new feedback::GlyphView(0xE226, 18, [](const QWidget *w) {
        return theme::appColorsOf(w).textMuted;
    }));
    files->setObjectName(QStringLiteral("notePanelAttachments"));
    files->setLabel(QStringLiteral("Attachments"));
    files->setTooltipText(QStringLiteral("Attachments"));
    files->setCornerRadius(6);
    files->setOnTap([this] {
        toolkit::async::runDetached(attachments::showNoteAttachments(this, m_container, m_noteId),
                                    QStringLiteral("[NoteDetailPanel] attachments"));
    });
    titleRow->addWidget(files, 0, Qt::AlignVCenter);
    m_pin = new interaction::Pressable(new feedback::GlyphView(glyphs::pin, 18, [](const QWidget *w) {
        return theme::appColorsOf(w).textMuted;
    }));
    m_pin->setObjectName(QStringLiteral("notePanelPin"));
    m_pin->setCornerRadius(6);
    m_pin->setOnTap([this] {
        // A failure here is not reported on screen: the list takes the pin back.
        toolkit::async::runDetached(m_container.notifier(notes::noteMutationsProvider).togglePin(m_noteId),
                                    QStringLiteral("[NoteDetailPanel] pin"));
    });
    titleRow->addWidget(m_pin, 0, Qt::AlignVCenter);
    column->addWidget(m_titleRow);

    m_factsRow = new QWidget;
    auto *facts = new QVBoxLayout(m_factsRow);
    facts->setContentsMargins(0, 0, 0, 0);
    facts->setSpacing(4);
    m_facts = new NoteFactsLine(m_container);
    // Retry from the facts line uses the same flush as losing focus does.
    m_facts->setOnRetry([this] {
        if (m_session)
            m_session->flushNow();
    });
    m_facts->setNote(note);
    // A new facts line knows nothing of the session, so the count is filled in here and the save
    // state by sessionChanged() at the end.
    m_facts->setWordCount(m_session->wordCount());
    facts->addWidget(m_facts);
    facts->addWidget(new NoteTagsRow(m_container, note.id));
    column->addWidget(m_factsRow);
    column->addSpacing(8);

    editor::NoteEditorView::Inputs inputs;
    inputs.controller = binding->controller;
    inputs.container = &m_container;
    inputs.placeholder = QStringLiteral("Start writing…");
    inputs.floatingToolbarAllowed = true;
    inputs.mentions = true;
    inputs.mentionSearch = search::mentionSearchOf(m_container);
    inputs.entityKind = QStringLiteral("note");
    inputs.entityId = note.id;
    inputs.onChanged = [this] { m_session->markEdited(); };
    inputs.onMentionTapped = [this](const mention_text::MentionSpan &span) {
        entities::openEntityRoute(this, m_container, span.entityType, span.entityId);
    };
    // Captures the container and not the panel, so showing the toast does not rely on the panel
    // still existing.
    inputs.errorToast = [&container = m_container](const QString &text, std::chrono::milliseconds duration) {
        feedback::showErrorToast(container, text, {}, duration);
    };
    inputs.pagePadding = QMarginsF(16, 0, 16, 0);
    m_editor = new editor::NoteEditorView(std::move(inputs));
    m_editor->setObjectName(QStringLiteral("notePanelEditor"));
    editor::acceptImageDrops(m_container, m_editor->editor(), QStringLiteral("note"), note.id);
    // Two filters are needed because focus events go to the inner editor, while width changes of
    // the text area reach its viewport.
    m_editor->editor()->installEventFilter(this);
    // The text column follows the viewport's width.
    m_editor->editor()->viewport()->installEventFilter(this);
    column->addWidget(m_editor, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 8, 16, 12);
    footer->addStretch(1);
    m_status = new editor::SaveStatusLabel;
    m_status->setObjectName(QStringLiteral("notePanelSaveStatus"));
    footer->addWidget(m_status);
    column->addLayout(footer);
    // Both calls come last because they need the finished widgets: lineUp() reads the padding from
    // m_editor, and sessionChanged() does nothing until m_status exists.
    lineUp();
    sessionChanged();
}

// The editor's left padding can be fractional while margins are whole pixels, so it is rounded:
// 23.5 becomes 24. It runs after the build, on panel resizes and on viewport resizes, since the
// viewport can change width while the panel does not.
void NoteDetailPanel::lineUp()
{
    if (!m_editor)
        return;
    // The title and the facts start where the text column does.
    const int left = int(std::lround(m_editor->pagePaddingLeft()));
    m_titleRow->setContentsMargins(left, 16, 16, 0);
    m_factsRow->setContentsMargins(left, 4, 16, 0);
}

void NoteDetailPanel::resizeEvent(QResizeEvent *event)
{
    DetailContentView::resizeEvent(event);
    lineUp();
}

void NoteDetailPanel::sessionChanged()
{
    // m_status is the last widget build() creates, and clearBody() nulls it together with the
    // rest, so a non-null status means m_facts can be used below without a check.
    if (!m_status)
        return;
    m_status->setStatus(m_session->isSaving(), m_session->lastSavedAt(), m_session->saveFailed(),
                        m_session->savedOnDevice());
    m_facts->setSaveState(m_session->isSaving(), m_session->lastSavedAt(), m_session->saveFailed(),
                          m_session->savedOnDevice());
    // The title is replaced only while it lacks the focus, so a newer title never overwrites one
    // being typed, and only when the text differs. If the session's title goes from "Plan" to
    // "Plan B", the field follows once this runs with the focus elsewhere.
    if (m_title && !m_title->hasFocus() && m_title->text() != m_session->titleText())
        m_title->setText(m_session->titleText());
}

// While the editor's keepFocusCount() is above 0, a FocusOut does not count as leaving, for the
// title as well as the editor. m_editor is checked before use because the title's filter is
// installed before the editor exists. The event is passed on to the base class in each case.
bool NoteDetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the title or the editor saves what they hold.
    if (event->type() == QEvent::FocusOut && (watched == m_title || (m_editor && watched == m_editor->editor()))
        && !(m_editor && m_editor->keepFocusCount() > 0))
        m_session->flushNow();
    if (event->type() == QEvent::Resize && m_editor && watched == m_editor->editor()->viewport())
        lineUp();
    return DetailContentView::eventFilter(watched, event);
}

void registerNoteDetailPanel()
{
    panels::setDetailContentBuilder(panels::DetailPanelKind::note,
                                    [](toolkit::state::Container &container, const panels::DetailPanelContent &content) {
                                        // The panel content's id becomes the note id for this
                                        // view's whole life; another note needs a new panel.
                                        return new NoteDetailPanel(container, content.id);
                                    });
}

} // namespace note_detail
