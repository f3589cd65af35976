/*
 * Turns the value held for one note into a page and keeps an editing session joined to it. Changes
 * of the provider enter at onValue(), which chooses the view; setCurrent() swaps it in and drops
 * the pointers into the old one. For a note, bind() hands the record to the session first, and
 * buildBody() then takes the controller from the session's binding. Edits go from the title and
 * the editor to the session, and its change callback comes back through sessionChanged(). Timers
 * and the leaving coroutine test a lifetime guard before they touch the page again.
 */
#include "app/features/note_detail/ui/note_detail_screen.h"

#include "app/components/entities/ui/open_entity.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/structure/ui/item_connections_footer.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/api/api_error.h"
#include "app/core/services/system_clipboard.h"
#include "app/features/editor/editor_module.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/graph/graph_module.h"
#include "app/features/note_detail/state/note_page_rules.h"
#include "app/features/note_detail/ui/note_actions.h"
#include "app/features/note_detail/ui/note_glyphs.h"
#include "app/features/note_detail/ui/note_header.h"
#include "app/features/notes/notes_module.h"
#include "app/features/search/search_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace note_detail {

namespace ts = toolkit::state;
using editor::document::EditorWidth;
using models::Note;
using toolkit::async::Lifetime;

namespace {

// The button shows a glyph and no text, so the one label is used as its tooltip too.
interaction::Pressable *iconButton(char32_t glyph, const QString &label, feedback::GlyphView::ColorOf color)
{
    auto *icon = new feedback::GlyphView(glyph, 20, std::move(color));
    auto *button = new interaction::Pressable(icon);
    button->setLabel(label);
    button->setTooltipText(label);
    button->setCornerRadius(6);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Gives a function, not a colour: the muted colour is looked up from the widget passed in at the
// time of the call, so it is not fixed when the button is built.
feedback::GlyphView::ColorOf muted()
{
    return [](const QWidget *w) { return theme::appColorsOf(w).textMuted; };
}

// An exception_ptr can be examined only by throwing it again, hence the rethrow and catch inside.
// Only an ApiRequestError with status 404 counts; a 500, a lost connection or an exception of
// another type gives false, and requestLeave() then asks the user instead of leaving.
bool isNotFound(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined, and a session without a recorded failure may
    // hand one in.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const api::ApiRequestError &failure) {
        return failure.statusCode() == 404;
    } catch (...) {
    }
    return false;
}

// The 0.5 px rule under the header.
class HalfPixelRule final : public QWidget {
public:
    HalfPixelRule() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme::appColorsOf(this).border, 0.5));
        // A 0.5 wide pen centred on y = 0.25 covers y 0 to 0.5, the upper half of the 1 px widget.
        // Antialiasing is what lets a stroke that thin come out lighter than a full pixel line.
        p.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
    }
};

} // namespace

NoteDetailScreen::NoteDetailScreen(ts::Container &container, QString noteId, QString mention, QString mentionName,
                                   QWidget *parent)
    : QWidget(parent), m_container(container), m_noteId(std::move(noteId)), m_mention(std::move(mention)),
      m_mentionName(std::move(mentionName)), m_watch(container)
{
    setObjectName(QStringLiteral("noteDetailScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The session has to exist before the first onValue() below, which binds the note to it at
    // once when the container already holds one.
    makeSession();

    // With no note bound there is nothing to save, so the handler declines with false. With one
    // bound it answers true straight away, although the save and the leaving itself are still
    // running in requestLeave().
    toolkit::router::setBackHandler(this, [this] {
        if (!m_session->binding())
            return false;
        requestLeave();
        return true;
    });
    // The callback ignores its argument because onValue() reads the provider itself. That lets the
    // direct call below use the same path for whatever is held now.
    m_watch.on(notes::noteDetailFullProvider(m_noteId), [this](const auto &) { onValue(); });
    onValue();
}

NoteDetailScreen::~NoteDetailScreen()
{
    // The session's last save runs on after the page has gone.
    m_lifetime.end();
    // The lifetime is ended before the session is let go, so the session callbacks made by
    // noteSessionOptions() find a dead guard and do not follow pointers into a page that is being
    // destroyed.
    m_session.reset();
}

// Used by the constructor and by reloadAfterRestore(). The options receive the addresses of
// m_editor, m_title and m_facts, not their values: these are null until a body is built and change
// with each view, so the callbacks look up what is shown at the moment they run.
void NoteDetailScreen::makeSession()
{
    // A session let go finishes its last save by itself.
    m_session.reset();
    notes::NoteEditingSession::Options options =
        noteSessionOptions(m_lifetime.guard(), &m_editor, &m_title, &m_facts, [this] { sessionChanged(); });
    options.sendClearedTitle = true;
    // The guard is tested twice because there are two delays: the save may fail after the page has
    // gone, and the retry in the error notice may be pressed later still.
    options.onSaveFailed = [this, alive = m_lifetime.guard()](const std::exception_ptr &error) {
        if (!alive)
            return;
        feedback::showOperationError(m_container, error, [this, alive] {
            if (alive)
                toolkit::async::runDetached(
                    [](NoteDetailScreen *self, Lifetime::Guard alive) -> QCoro::Task<> {
                        // The coroutine lambda captures nothing and takes the page and the guard
                        // as parameters. Parameters are copied into the coroutine frame; captures
                        // would stay in the temporary lambda object, which is gone after this
                        // statement while the coroutine may still be waiting.
                        QCoro::Task<bool> flushing = self->flushNoteEditor();
                        (void)co_await std::move(flushing);
                        (void)alive;
                    }(this, alive),
                    QStringLiteral("[NoteDetailScreen] retry save"));
        });
    };
    m_session = std::make_unique<notes::NoteEditingSession>(m_container, std::move(options));
}

// Replaces the whole content below the screen's layout. The old view is removed from the layout at
// once but deleted through the event loop, so a child of it whose click handler led here outlives
// that handler.
void NoteDetailScreen::setCurrent(QWidget *widget, const QString &state)
{
    if (m_current) {
        layout()->removeWidget(m_current);
        m_current->deleteLater();
    }
    // These point into the view that is on its way out. They are cleared for the "note" state too,
    // so buildBody() has to assign the new ones after this call; set earlier, they would be lost
    // here.
    m_editor = nullptr;
    m_title = nullptr;
    m_facts = nullptr;
    if (state != QStringLiteral("note")) {
        // The note's bar is built with its body, just before it is shown.
        m_more = nullptr;
        m_pin = nullptr;
        m_favorite = nullptr;
        m_graph = nullptr;
    }
    m_current = widget;
    m_state = state;
    // reloadAfterRestore() passes null with an empty state, which leaves the layout empty until
    // onValue() puts a view in.
    if (widget) {
        // The cast relies on the constructor having installed a QVBoxLayout. The view is its one
        // item and takes all the space.
        static_cast<QVBoxLayout *>(layout())->addWidget(widget, 1);
        widget->show();
    }
}

// Returns a bar without a parent, which the caller must put into a layout. With actions it also
// overwrites the button members, and this happens before setCurrent() removes the old view, so
// from here on they mean the new bar. Without actions it leaves them alone.
QWidget *NoteDetailScreen::barWith(bool withActions)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("notePageBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(4);
    // The back callback reaches the page through a QPointer, which turns null when the page is
    // destroyed.
    const QPointer<NoteDetailScreen> self(this);
    row->addWidget(new structure::BackButton({[self] {
                                                  if (self)
                                                      self->requestLeave();
                                              },
                                              std::nullopt}));
    row->addStretch(1);
    if (!withActions)
        return bar;
    m_pin = iconButton(glyphs::pin, QStringLiteral("Pin"), muted());
    m_pin->setObjectName(QStringLiteral("notePagePin"));
    // The tap reads m_note when it happens, not when the bar is built, so the action works with
    // the newest record that bind() stored.
    m_pin->setOnTap([this] {
        if (m_note)
            toolkit::async::runDetached(togglePinFromDetail(this, *m_note), QStringLiteral("[NoteDetailScreen] pin"));
    });
    row->addWidget(m_pin);
    auto *favorite = new favorites::FavoriteToggleButton(m_container, m_noteId, models::FavoriteType::note);
    favorite->setObjectName(QStringLiteral("notePageFavorite"));
    m_favorite = favorite;
    row->addWidget(favorite);
    // Where no graph screen is available the button is not made and m_graph can stay null;
    // applyWidthClass() allows for that.
    if (graph::graphScreenAvailable()) {
        m_graph = iconButton(glyphs::graph, QStringLiteral("View connections"), muted());
        m_graph->setObjectName(QStringLiteral("notePageGraph"));
        m_graph->setOnTap([this] {
            if (m_note)
                toolkit::async::runDetached(openNoteInGraph(this, *m_note), QStringLiteral("[NoteDetailScreen] graph"));
        });
        row->addWidget(m_graph);
    }
    m_more = iconButton(glyphs::more, QStringLiteral("More options"), muted());
    m_more->setObjectName(QStringLiteral("notePageMore"));
    // The menu is told the width class as it is at the tap. Below 600 px the pin, favorite and
    // graph buttons are hidden and this is the one action button left in the bar.
    m_more->setOnTap([this] {
        if (m_note)
            toolkit::async::runDetached(runNoteMenuAction(this, *m_note, isWide()),
                                        QStringLiteral("[NoteDetailScreen] menu"));
    });
    row->addWidget(m_more);
    return bar;
}

// Picks the view from the provider's value and the state now shown. A held value is taken when it
// is current data, or when at most the skeleton is up. With "note" shown, a value that is
// reloading or failed matches no branch, so the editor and the text in it stay.
void NoteDetailScreen::onValue()
{
    const auto value = m_container.read(notes::noteDetailFullProvider(m_noteId));
    // There are two kinds of absence here. A null pointer means that no value is held yet; a
    // pointer to an empty optional means that the answer is known and there is no such note.
    const std::optional<Note> *held = value.valueOrNull();
    // While the unit reloads, what is shown stays.
    if (held && (value.isData() || m_state.isEmpty() || m_state == QStringLiteral("loading"))) {
        if (!*held) {
            // Further empty answers keep the view that is already up instead of building the same
            // one again.
            if (m_state == QStringLiteral("notFound"))
                return;
            auto *gone = new QWidget;
            gone->setObjectName(QStringLiteral("noteNotFound"));
            auto *column = new QVBoxLayout(gone);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(barWith(false));
            logo::EmptyStateOptions options;
            options.icon = glyphs::note;
            options.iconSize = 40;
            options.title = QStringLiteral("Note not found");
            options.subtitle = QStringLiteral("It may have been deleted or moved.");
            auto *retry = new QPushButton(QStringLiteral("Try again"));
            retry->setObjectName(QStringLiteral("noteNotFoundRetry"));
            theme::setButtonVariant(retry, theme::ButtonVariant::outlined);
            connect(retry, &QPushButton::clicked, this,
                    [this] { m_container.invalidate(notes::noteDetailFullProvider(m_noteId)); });
            options.action = retry;
            column->addWidget(new logo::EmptyStateView(options), 1);
            // bind() takes its short path only while both the state and this id say that the note
            // is shown, so the id goes together with the body. The session's binding is left as it
            // is, so Back from this view still goes through the forced save.
            m_boundId.clear();
            setCurrent(gone, QStringLiteral("notFound"));
            return;
        }
        bind(**held);
        return;
    }
    // An error does not push out a note that is being edited. Unlike the not-found view, this one
    // is built anew for each error, so its message belongs to the latest exception.
    if (value.hasError() && m_state != QStringLiteral("note")) {
        auto *failed = new QWidget;
        failed->setObjectName(QStringLiteral("noteLoadFailed"));
        auto *column = new QVBoxLayout(failed);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(barWith(false));
        // The retry callback takes the container and a copy of the id instead of the page, so it
        // does not depend on the page's members.
        ts::Container *container = &m_container;
        const QString id = m_noteId;
        column->addWidget(new feedback::ErrorView(
                              value.error()->exception,
                              [container, id] { container->invalidate(notes::noteDetailFullProvider(id)); }),
                          1);
        setCurrent(failed, QStringLiteral("failed"));
        return;
    }
    // The state is empty only on the first call and after reloadAfterRestore(). During a retry it
    // is "failed" or "notFound", so the skeleton does not come back and that view stays until
    // there is a result.
    if (m_state.isEmpty())
        setCurrent(loading::skeletonLinesView(QStringLiteral("this note"), {0.5, 0.9, 0.8, 0.95, 0.7, 0.6},
                                              QMarginsF(24, 24, 24, 24)),
                   QStringLiteral("loading"));
}

void NoteDetailScreen::bind(const Note &note)
{
    // Stored before the branch because updateHeader() reads m_note on both paths, here and at the
    // end of buildBody().
    m_note = note;
    if (m_state == QStringLiteral("note") && m_boundId == note.id) {
        // A newer record: the header follows it, the text being edited stays.
        updateHeader();
        return;
    }
    // buildBody() builds nothing when the session has no binding, so this has to come first.
    m_session->bind(note);
    m_boundId = note.id;
    buildBody(note);
}

// Builds the bar, header and editor off screen, shows them through setCurrent(), and only then
// stores the pointers and pushes the session's present state into the widgets.
void NoteDetailScreen::buildBody(const Note &note)
{
    const notes::NoteEditBinding *binding = m_session->binding();
    if (!binding)
        return;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("notePage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *bar = barWith(true);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("notePageHeader"));
    auto *rows = new QVBoxLayout(header);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(0);
    auto *title = new NoteTitleField(28, true);
    title->setObjectName(QStringLiteral("noteTitleField"));
    title->setPlaceholderText(note.isDailyNote ? QStringLiteral("Today's note") : QStringLiteral("Title"));
    title->setAccessibleName(note.isDailyNote ? QStringLiteral("Daily note title") : QStringLiteral("Note title"));
    // The editor view does not exist yet, so the title gets the address of m_editor and looks the
    // view up when Enter is pressed. The session is passed as a plain pointer, so this field must
    // not outlive its use of that session.
    bindTitleField(title, m_session.get(), &m_editor);
    rows->addWidget(title);
    rows->addSpacing(4);
    auto *facts = new NoteFactsLine(m_container);
    facts->setOnRetry([this] {
        if (m_session)
            m_session->flushNow();
    });
    rows->addWidget(facts);
    rows->addSpacing(4);
    rows->addWidget(new NoteTagsRow(m_container, note.id));
    rows->addSpacing(4);
    rows->addSpacing(8);
    rows->addWidget(new HalfPixelRule);

    auto *footer = new QWidget;
    footer->setFixedHeight(80);

    editor::NoteEditorView::Inputs inputs;
    // The view edits through the session's own controller. That makes the document on screen the
    // same one that the session saves and that copying and the page width read.
    inputs.controller = binding->controller;
    inputs.container = &m_container;
    inputs.mode = editor::EditorMode::full;
    inputs.placeholder = note.isDailyNote ? QStringLiteral("Start today's note…") : QStringLiteral("Start writing…");
    inputs.floatingToolbarAllowed = true;
    inputs.mentions = true;
    inputs.mentionSearch = search::mentionSearchOf(m_container);
    inputs.entityKind = QStringLiteral("note");
    inputs.entityId = note.id;
    inputs.onChanged = [this] { m_session->markEdited(); };
    inputs.onMentionTapped = [this](const mention_text::MentionSpan &span) {
        entities::openEntityRoute(this, m_container, span.entityType, span.entityId);
    };
    // The capture binds to the container that the m_container reference names, so this callback
    // holds nothing of the page.
    inputs.errorToast = [&container = m_container](const QString &text, std::chrono::milliseconds duration) {
        feedback::showErrorToast(container, text, {}, duration);
    };
    // The same 24 and 16 stand in applyWidthClass(), which sets the padding again on each resize;
    // the two places have to agree.
    const qreal side = isWide() ? 24 : 16;
    inputs.pagePadding = QMarginsF(side, 0, side, 0);
    inputs.header = header;
    inputs.footer = footer;
    auto *view = new editor::NoteEditorView(std::move(inputs));
    view->setObjectName(QStringLiteral("notePageEditor"));
    editor::acceptImageDrops(m_container, view->editor(), QStringLiteral("note"), note.id);

    column->addWidget(bar);
    column->addWidget(view, 1);
    // The note's connections below the editor.
    // In the page before it takes the card: shown without a parent it would be a window.
    auto *connections = new structure::ItemConnectionsFooter(QStringLiteral("note"), note.id);
    column->addWidget(connections);
    connections->setPanel(graph::makeConnectionsCard(m_container, QStringLiteral("note"), note.id));
    setCurrent(page, QStringLiteral("note"));
    // Assigned after setCurrent(), which has just set all three to null.
    m_editor = view;
    m_title = title;
    m_facts = facts;
    // The session's callbacks drop word counts and state changes while m_facts is null, so
    // whatever it reported during binding is fetched here and in the calls that follow.
    m_facts->setWordCount(m_session->wordCount());
    updateHeader();
    applyWidthClass();
    sessionChanged();

    // The content is trimmed but the title is not: a note whose text is only line breaks counts as
    // empty, while a title of a single space does not.
    const bool newEmpty = note.title.isEmpty() && (!note.content || note.content->trimmed().isEmpty());
    const bool daily = note.isDailyNote;
    // Runs from the event loop once the current call has finished. Another view may have come up
    // by then; m_editor is set and cleared together with m_title, so this one test covers both. An
    // empty note gets the focus in its title, a daily note with text at its end, and any other
    // note leaves the focus where it is.
    QTimer::singleShot(0, this, [this, alive = m_lifetime.guard(), newEmpty, daily] {
        if (!alive || !m_editor)
            return;
        if (newEmpty) {
            m_title->setFocus(Qt::OtherFocusReason);
        } else if (daily) {
            editor::UnifiedEditorController *controller = m_session->controller();
            const auto &blocks = controller->state().document().page().children;
            if (!blocks.empty()) {
                // The caret goes behind the text of the last top-level block. With three blocks,
                // the last holding 12 characters, that is block 2, offset 12; a block without text
                // of its own gives offset 0.
                const int last = int(blocks.size()) - 1;
                const qsizetype end = blocks.back()->delta ? blocks.back()->delta->plainText().size() : 0;
                controller->setSelection(editor::document::Selection::caret({{last}, end}));
            }
            m_editor->editor()->setFocus(Qt::OtherFocusReason);
        }
    });
    // Comes later than the zero-delay step above, so the selection made for the mention is not
    // replaced by the daily note's caret.
    if (!m_mention.isEmpty())
        QTimer::singleShot(300, this, [this, alive = m_lifetime.guard()] {
            if (alive)
                revealMentionedItem();
        });
}

void NoteDetailScreen::updateHeader()
{
    if (!m_note)
        return;
    if (m_facts)
        m_facts->setNote(*m_note);
    if (m_pin)
        showPinState(m_pin, m_note->isPinned, 20);
}

// Does nothing unless a note body is shown. Writing the title here cannot loop back as an edit,
// since NoteTitleField::setText() does not call the edited callback.
void NoteDetailScreen::sessionChanged()
{
    if (!m_facts)
        return;
    m_facts->setSaveState(m_session->isSaving(), m_session->lastSavedAt(), m_session->saveFailed(),
                          m_session->savedOnDevice());
    // A restored draft or a taken server copy brings its own title.
    if (m_title && m_title->text() != m_session->titleText())
        m_title->setText(m_session->titleText());
}

void NoteDetailScreen::applyWidthClass()
{
    const bool wide = isWide();
    for (QWidget *button : {static_cast<QWidget *>(m_pin), m_favorite, static_cast<QWidget *>(m_graph)})
        if (button)
            button->setVisible(wide);
    if (m_editor) {
        const qreal side = wide ? 24 : 16;
        m_editor->setPagePadding(QMarginsF(side, 0, side, 0));
    }
}

void NoteDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidthClass();
}

void NoteDetailScreen::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape goes back; with a modifier held the key is left to QWidget. It goes
    // through the router, as any other Back does, so the back handler set in the constructor gets
    // its say.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (toolkit::router::Router *router = toolkit::router::routerOf(this))
            router->back();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Nothing of the page is read after the await. Callers that go on to use the page have to test
// their own guard, because it may have gone while the save ran.
QCoro::Task<bool> NoteDetailScreen::flushNoteEditor()
{
    QCoro::Task<bool> flushing = m_session->flush();
    co_return co_await std::move(flushing);
}

void NoteDetailScreen::leave()
{
    toolkit::router::popOrGo(this, QStringLiteral("/notes"));
}

// Three outcomes follow the save: all stored, and the page leaves; the note answered with 404, and
// it leaves with a notice; any other failure, and the user chooses. Without a binding it leaves at
// once.
void NoteDetailScreen::requestLeave()
{
    if (!m_session->binding()) {
        leave();
        return;
    }
    if (m_leaving)
        return;
    // Turns down a second Back while the save is running, which would otherwise start another
    // flush and could pop twice. It is lowered when the save ends, because the page may stay open
    // and must accept Back again.
    m_leaving = true;
    toolkit::async::runDetached(
        [](NoteDetailScreen *self, Lifetime::Guard alive) -> QCoro::Task<> {
            QCoro::Task<bool> flushing = self->flushNoteEditor();
            const bool clean = co_await std::move(flushing);
            // The guard comes before any use of self: the page can be destroyed during the await.
            if (!alive)
                co_return;
            self->m_leaving = false;
            if (clean) {
                self->leave();
                co_return;
            }
            // The note is gone from the server: nothing can save it, the draft stays here.
            if (isNotFound(self->m_session->lastFailure())) {
                feedback::showToast(self->m_container,
                                    QStringLiteral("This note was deleted elsewhere. Your changes are kept as a draft."),
                                    feedback::ToastTone::info);
                self->leave();
                co_return;
            }
            QCoro::Task<overlay::SurfaceResult> asking = overlay::resultOf(overlay::openAlertDialog(
                self, QStringLiteral("Changes not saved"),
                QStringLiteral("Your latest changes couldn't be saved. They stay on this device as a draft and come "
                               "back when you open this note again."),
                {{QStringLiteral("Stay"), QStringLiteral("stay"), QStringLiteral("leaveDialogStay"), false, std::nullopt,
                  true},
                 {QStringLiteral("Leave and keep draft"), QStringLiteral("leave"), QStringLiteral("leaveDialogLeave"),
                  true}}));
            const overlay::SurfaceResult answer = co_await std::move(asking);
            // Only the explicit "leave" answer leaves. An empty result, as well as "stay", keeps
            // the page open with its text.
            if (alive && answer && answer->toString() == QStringLiteral("leave"))
                self->leave();
        }(this, m_lifetime.guard()),
        QStringLiteral("[NoteDetailScreen] leave"));
}

// Takes the title from the field and the text from the controller, so edits that are not saved yet
// are copied too. When the result is empty, the clipboard is left as it was and no notice appears.
void NoteDetailScreen::copyNoteToClipboard()
{
    editor::UnifiedEditorController *controller = m_session->controller();
    const QString text = noteCopyText(m_title ? m_title->text() : QString(),
                                      controller ? controller->toMarkdown() : QString());
    if (text.isEmpty())
        return;
    services::copyPlainText(text);
    interaction::haptics::selectionClick();
    feedback::showToast(m_container, QStringLiteral("Note copied"));
}

EditorWidth NoteDetailScreen::editorWidth() const
{
    editor::UnifiedEditorController *controller = m_session->controller();
    return controller ? editor::document::editorWidthOf(controller->state().document().page().data)
                      : EditorWidth::comfortable;
}

// The width is kept in the document's page data, where editorWidth() reads it back; comfortable is
// written as null, not by name. Being part of the document, the change is also marked as an edit,
// so that the session knows there is something to save.
void NoteDetailScreen::setEditorWidth(EditorWidth width)
{
    editor::UnifiedEditorController *controller = m_session->controller();
    if (!controller)
        return;
    editor::document::Transaction change;
    change.add(editor::document::Operation::updatePageData(
        toolkit::json::Json{{"pageWidth", width == EditorWidth::wide ? toolkit::json::Json("wide") : toolkit::json::Json(nullptr)}}));
    controller->apply(std::move(change));
    m_session->markEdited();
}

void NoteDetailScreen::toggleEditorWidth()
{
    setEditorWidth(editorWidth() == EditorWidth::comfortable ? EditorWidth::wide : EditorWidth::comfortable);
}

void NoteDetailScreen::reloadAfterRestore()
{
    // The old editor is flushed and let go; the restored note, which the restore put into the
    // note's unit, is bound to a fresh one.
    makeSession();
    // The id and the state are both reset so that onValue() accepts even a value that is still
    // reloading, and bind() builds a new body. The old body has to go in this same call: its title
    // field still points to the session that makeSession() released.
    m_boundId.clear();
    setCurrent(nullptr, QString());
    onValue();
}

void NoteDetailScreen::revealMentionedItem()
{
    editor::UnifiedEditorController *controller = m_session->controller();
    if (!controller || !m_editor)
        return;
    const auto &document = controller->state().document();
    const std::optional<int> found = mentionedBlockIndex(document, m_mention, m_mentionName);
    if (!found)
        return;
    const auto &blocks = document.page().children;
    // Capped at the last top-level block: a result of 7 on a page of 5 blocks gives 4.
    const int index = std::min(*found, int(blocks.size()) - 1);
    m_editor->editor()->revealBlock(index);
    const qsizetype length = blocks[std::size_t(index)]->delta ? blocks[std::size_t(index)]->delta->plainText().size() : 0;
    // A block without text has nothing to select, so it gets a caret and no timed step after it.
    if (length == 0) {
        controller->setSelection(editor::document::Selection::caret({{index}, 0}));
        return;
    }
    // The whole text of the block is selected as a highlight, which the timer below folds into a
    // caret at its start after 1.5 seconds.
    controller->setSelection(editor::document::Selection{{{index}, 0}, {{index}, length}});
    m_editor->editor()->viewport()->update();
    const QPointer<editor::NoteEditorView> view = m_editor;
    QTimer::singleShot(1500, this, [this, view, index, alive = m_lifetime.guard()] {
        // The index belongs to the view it was found in. If that view has been destroyed or
        // replaced, as after a restored version, the highlight is left alone.
        if (!alive || !view || view != m_editor)
            return;
        m_session->controller()->setSelection(editor::document::Selection::caret({{index}, 0}));
        view->editor()->viewport()->update();
    });
}

void registerNoteDetailRoute()
{
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/notes/:id")), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            ts::Container *container = toolkit::router::pageContainer();
            // The screen takes the container by reference and cannot be built without one, so an
            // empty widget stands in and the log tells why.
            if (!container) {
                appLog(QStringLiteral("[Router] /notes/:id built without a container"));
                return new QWidget;
            }
            return new NoteDetailScreen(*container, state.param(QStringLiteral("id")),
                                        state.query(QStringLiteral("mention")),
                                        state.query(QStringLiteral("mentionName")));
        }));
}

} // namespace note_detail
