/*
 * Builds a note page's menu and carries out the entry picked from it. runNoteMenuAction() turns
 * the page's current state into entries, sizes and shows the surface, and hands the key it closes
 * with to runNoteAction(), which branches on that string. The work runs in coroutines that can
 * outlive the page, so each takes the page's guard before its first wait and receives the note by
 * value, which keeps the copy in the coroutine's own frame. That copy can be older than the page,
 * so move and delete ask newestOf() for a fresher one.
 */
#include "app/features/note_detail/ui/note_actions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/attachments/attachments_module.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/graph/graph_module.h"
#include "app/features/note_detail/ui/note_detail_screen.h"
#include "app/features/notes/notes_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_detail/task_detail_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace note_detail {

using models::Note;

namespace {

constexpr int kMenuWidth = 260;
constexpr int kRowHeight = 40;

// Tone outranks the active flag: muted and destructive entries look the same on or off. For a
// normal entry, an active favorite gets the fixed star colour, another active entry gets text, and
// an inactive one gets textSecondary, the favorite included.
QColor toneColor(const QWidget *w, MenuTone tone, bool active, bool favoriteStar)
{
    const theme::AppColors colors = theme::appColorsOf(w);
    switch (tone) {
    case MenuTone::muted: return colors.textMuted;
    case MenuTone::destructive: return colors.accent;
    case MenuTone::normal: break;
    }
    if (active && favoriteStar)
        return QColor(0xE2, 0x72, 0x5B);
    return active ? colors.text : colors.textSecondary;
}

QWidget *menuRow(const NoteMenuEntry &entry)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    // The three values are copied out so that the glyph's colour callback holds no reference to
    // entry, which may be gone by the time the colour is asked for.
    const bool star = entry.key == QStringLiteral("favorite");
    const MenuTone tone = entry.tone;
    const bool active = entry.active;
    row->addWidget(new feedback::GlyphView(entry.glyph, 20, [tone, active, star](const QWidget *w) {
        return toneColor(w, tone, active, star);
    }));
    auto *label = new theme::TextLabel(entry.label, {14, 500, 0, 1.3});
    structure::followAppColor(label, tone == MenuTone::muted         ? &theme::AppColors::textMuted
                                     : tone == MenuTone::destructive ? &theme::AppColors::accent
                                                                     : &theme::AppColors::text);
    label->setMaxLines(1);
    row->addWidget(label, 1);
    // The row returned is this Pressable, and noteActionsMenuContent() casts it back to one to
    // attach the tap. Returning another widget type here would make that static_cast invalid.
    auto *press = new interaction::Pressable(content);
    press->setObjectName(QStringLiteral("noteMenu_") + entry.key);
    press->setLabel(entry.label);
    press->setFixedHeight(kRowHeight);
    return press;
}

// Call it only while the page is alive and after the flush: the fallback was copied before the
// wait and may lack what has just been saved.
Note newestOf(NoteDetailScreen *page, const Note &fallback)
{
    return page->note().value_or(fallback);
}

} // namespace

QWidget *noteActionsMenuContent(const QList<NoteMenuEntry> &entries, std::function<void(QString)> chosen)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("noteActionsMenu"));
    box->setFixedWidth(kMenuWidth);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    for (const NoteMenuEntry &entry : entries) {
        if (entry.dividerBefore) {
            auto *rule = new QWidget;
            rule->setObjectName(QStringLiteral("noteMenuDivider"));
            rule->setFixedHeight(1);
            rule->setAutoFillBackground(true);
            QPalette palette = rule->palette();
            palette.setColor(QPalette::Window, theme::appColorsOf(box).border);
            rule->setPalette(palette);
            // 4 + 1 + 4 px make the 9 px that runNoteMenuAction() counts for a divider. Change the
            // two together, or the surface height no longer fits the rows.
            column->addSpacing(4);
            column->addWidget(rule);
            column->addSpacing(4);
        }
        auto *row = static_cast<interaction::Pressable *>(menuRow(entry));
        // Each row owns a copy of the callback and of its key, so the tap does not depend on the
        // entries list still existing.
        row->setOnTap([chosen, key = entry.key] { chosen(key); });
        column->addWidget(row);
    }
    return box;
}

QCoro::Task<> runNoteMenuAction(NoteDetailScreen *page, Note note, bool wide)
{
    const auto alive = page->guard();
    toolkit::state::Container &container = page->container();
    NoteMenuInput input;
    input.note = note;
    // Two different widths meet here. The wide parameter decides whether the header's entries are
    // put in the menu, while input.wide says whether the page's editor is set to its wide layout.
    input.headerEntries = !wide;
    input.wide = page->editorWidth() == editor::document::EditorWidth::wide;
    input.favorite = container.read(favorites::isFavoritedProvider(favorites::favoriteKey(note.id, models::FavoriteType::note)));
    input.graphAvailable = graph::graphScreenAvailable();
    const QList<NoteMenuEntry> entries = noteMenuEntries(input);

    overlay::SurfaceOptions options;
    options.width = kMenuWidth;
    // Starts at the content's 8 px bottom margin and adds 40 px a row. Six entries with one
    // divider give 8 + 6 * 40 + 9 = 257.
    int height = 8;
    for (const NoteMenuEntry &entry : entries)
        height += kRowHeight + (entry.dividerBefore ? 9 : 0);
    options.height = height;
    QWidget *more = page->moreButton();
    // Without a "More options" button the anchor is left at its default.
    if (more)
        options.anchorRect = task_actions::windowRectOf(more, more->rect());
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showAdaptiveSurface(
        page,
        [entries](overlay::Surface &surface) -> QWidget * {
            return noteActionsMenuContent(entries, [s = &surface](const QString &key) { s->close(key); });
        },
        overlay::SurfaceIntent::pick, options);
    const overlay::SurfaceResult picked = co_await std::move(showing);
    // The page may have gone while the menu was open, or the menu may have closed without a
    // choice. picked is tested before it is dereferenced, and an invalid value counts as no
    // choice.
    if (!alive || !picked || !picked->isValid())
        co_return;
    QCoro::Task<> running = runNoteAction(page, note, picked->toString());
    co_await std::move(running);
}

QCoro::Task<> togglePinFromDetail(NoteDetailScreen *page, Note note)
{
    const auto alive = page->guard();
    toolkit::state::Container *container = &page->container();
    interaction::haptics::selectionClick();
    try {
        QCoro::Task<> pinning = container->notifier(notes::noteMutationsProvider).togglePin(note.id);
        co_await std::move(pinning);
    } catch (...) {
        // A failure is shown only if the page is still there; otherwise it is dropped.
        // current_exception() has to be taken inside this handler, where the exception is still
        // the current one.
        if (alive)
            feedback::showOperationError(*container, std::current_exception(), [page, alive, note] {
                // The retry may be tapped much later, so the guard is checked again. It starts a
                // new detached run with the same note, and that run can fail and offer a retry in
                // its turn.
                if (alive)
                    toolkit::async::runDetached(togglePinFromDetail(page, note), QStringLiteral("[NoteDetailScreen] pin"));
            });
    }
}

QCoro::Task<> openNoteInGraph(NoteDetailScreen *page, Note note)
{
    const auto alive = page->guard();
    QCoro::Task<bool> flushing = page->flushNoteEditor();
    const bool clean = co_await std::move(flushing);
    if (!clean || !alive)
        co_return;
    // The focus is set before the push so that it is already in place when the graph route opens.
    // If no router is found, the focus is still set but nothing is navigated.
    graph::setGraphFocus(page->container(), QStringLiteral("note:") + note.id);
    if (toolkit::router::Router *router = toolkit::router::routerOf(page))
        router->push(QStringLiteral("/graph"));
}

// A key that matches no branch ends the coroutine without doing anything.
QCoro::Task<> runNoteAction(NoteDetailScreen *page, Note note, QString key)
{
    const auto alive = page->guard();
    toolkit::state::Container *container = &page->container();
    // Handed to the archive and delete helpers, which may call it after their own waits, so it
    // checks the guard itself.
    const auto leave = [page, alive] {
        if (alive)
            page->leave();
    };
    if (key == QStringLiteral("pin")) {
        QCoro::Task<> running = togglePinFromDetail(page, note);
        co_await std::move(running);
    } else if (key == QStringLiteral("favorite")) {
        // The toggle is passed as a function, not as a running task, so it is started by the
        // snackbar's guard. It captures the container pointer and the id, not the page.
        QCoro::Task<> running = feedback::ErrorSnackbar::guard(page, *container, [container, id = note.id] {
            return container->notifier(favorites::favoritesProvider).toggle(id, models::FavoriteType::note);
        });
        co_await std::move(running);
    } else if (key == QStringLiteral("attachments")) {
        QCoro::Task<> showing = attachments::showNoteAttachments(page, *container, note.id);
        co_await std::move(showing);
    } else if (key == QStringLiteral("graph")) {
        QCoro::Task<> running = openNoteInGraph(page, note);
        co_await std::move(running);
    } else if (key == QStringLiteral("version_history")) {
        QCoro::Task<bool> flushing = page->flushNoteEditor();
        const bool clean = co_await std::move(flushing);
        if (!clean || !alive)
            co_return;
        QCoro::Task<bool> showing =
            task_detail::showVersionHistory(page, *container, models::VersionEntityType::note, note.id);
        const bool restored = co_await std::move(showing);
        // The page reloads only after an actual restore; closing the history without one leaves
        // the editor as it was.
        if (restored && alive)
            page->reloadAfterRestore();
    } else if (key == QStringLiteral("page_width")) {
        page->toggleEditorWidth();
    } else if (key == QStringLiteral("copy")) {
        page->copyNoteToClipboard();
    } else if (key == QStringLiteral("move")) {
        QCoro::Task<bool> flushing = page->flushNoteEditor();
        const bool clean = co_await std::move(flushing);
        if (!clean || !alive)
            co_return;
        // Taken after the flush, so the move works from the page's current note and not the copy
        // made when the menu opened.
        const Note moving = newestOf(page, note);
        QCoro::Task<std::optional<models::MoveDestination>> picking = task_actions::showMoveToMenu(page, *container);
        const std::optional<models::MoveDestination> target = co_await std::move(picking);
        // No destination means the picker was closed without a choice, and the note stays where it
        // is.
        if (!target || !alive)
            co_return;
        QCoro::Task<> running = feedback::ErrorSnackbar::guard(page, *container, [container, moving, target] {
            notes::NoteMutations &mutations = container->notifier(notes::noteMutationsProvider);
            // A project outranks an area. With area "a1" alone the note goes to the area; with
            // "a1" and project "p1" it goes to the project; with neither, moveToProject() receives
            // the empty project id.
            if (target->areaId && !target->projectId)
                return mutations.moveToArea(moving, *target->areaId);
            return mutations.moveToProject(moving, target->projectId);
        });
        co_await std::move(running);
    } else if (key == QStringLiteral("archive")) {
        QCoro::Task<> running = task_lists::archiveNoteWithUndo(page, *container, note, leave);
        co_await std::move(running);
    } else if (key == QStringLiteral("unarchive")) {
        QCoro::Task<> running = task_lists::unarchiveNote(page, *container, note);
        co_await std::move(running);
    } else if (key == QStringLiteral("delete")) {
        // What is typed reaches the server before the note goes, so its Undo brings it back whole.
        QCoro::Task<bool> flushing = page->flushNoteEditor();
        const bool clean = co_await std::move(flushing);
        if (!clean || !alive)
            co_return;
        // newestOf() is read here, after the flush and the guard check, so the helper gets the
        // note as last saved. leave then closes the page if it is still open.
        QCoro::Task<> running = task_lists::deleteNoteFromCard(page, *container, newestOf(page, note), leave);
        co_await std::move(running);
    }
}

} // namespace note_detail
