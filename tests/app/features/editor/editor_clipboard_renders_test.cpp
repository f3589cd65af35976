// The editor's link menu, link dialog with its error, context menu and find bar (with and without
// the replace row), drawn light and dark to build/screens/editor_clipboard/.

#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/editor_context_menu.h"
#include "app/features/editor/ui/link_dialog.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "app/features/editor/ui/note_find_bar.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace editor_clipboard_renders {
namespace {

// The scenes address this text by block path and character offset, so an edit here shifts what
// they select. In block {1}, "Book the ferry through " takes 23 characters and "the harbour site"
// 16, so the link runs from 23 to 39, while offsets 5 to 14 are "the ferry".
const char *kNote = R"({"document":{"type":"page","children":[
  {"type":"heading","data":{"level":1,"delta":[{"insert":"Trip notes"}]}},
  {"type":"paragraph","data":{"delta":[{"insert":"Book the ferry through "},{"insert":"the harbour site","attributes":{"href":"https://harbour.example/timetable"}},{"insert":" before Friday, and ask about the ferry's bike rack."}]}},
  {"type":"bulleted_list","data":{"delta":[{"insert":"ferry tickets"}]}},
  {"type":"bulleted_list","data":{"delta":[{"insert":"maps of the island"}]}},
  {"type":"paragraph","data":{"delta":[{"insert":"Ferry leaves at 9:40."}]}}]}})";

class EditorClipboardRenders : public testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
};

enum class Scene { linkMenu, linkDialogError, contextMenu, findBar, findReplace };

TEST_F(EditorClipboardRenders, MenusDialogAndFindBarInBothThemes)
{
    // With motion reduced, the menus stand at their final place and full opacity as soon as they
    // open, so no shot catches one halfway through its fade. The scope has to outlive the whole
    // loop.
    const toolkit::motion::ReducedMotionScope settled(true);
    const std::pair<const char *, Scene> scenes[] = {
        {"link_menu", Scene::linkMenu},       {"link_dialog_error", Scene::linkDialogError},
        {"context_menu", Scene::contextMenu}, {"find_bar", Scene::findBar},
        {"find_replace", Scene::findReplace},
    };
    for (const auto &entry : scenes) {
        const char *name = entry.first;
        const Scene scene = entry.second;
        SCOPED_TRACE(name);
        // Declared outside both callbacks because the first one creates the controller and the
        // view, and the second one drives them.
        std::shared_ptr<editor::UnifiedEditorController> controller;
        editor::NoteEditorView *note = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("editor_clipboard/") + QLatin1String(name), QSize(900, 520),
            [&](QWidget *window) {
                controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, QString::fromUtf8(kNote));
                editor::NoteEditorView::Inputs inputs;
                inputs.controller = controller;
                // The window is the parent and so owns the view; the plain pointer is good only
                // while that window lives.
                note = new editor::NoteEditorView(std::move(inputs), window);
                window->layout()->addWidget(note);
            },
            [&] {
                QApplication::setActiveWindow(note->window());
                editor::BlockEditorView *view = note->editor();
                view->setFocus();
                // Pending show, layout and focus events have to run before positionRect is asked
                // for places on the screen.
                testing_support::processEvents();
                // Turns a document position into the global point at the middle of its caret
                // rectangle, which is where a real tap or right click would land.
                const auto tapAt = [&](editor::document::Position at) {
                    return view->viewport()->mapToGlobal(view->positionRect(at).center());
                };
                switch (scene) {
                case Scene::linkMenu:
                    controller->setSelection(editor::document::Selection::caret({{1}, 30}));
                    // The pair {23, 16} is the link's start and length, not start and end. The
                    // caret at 30 lies inside it, since the link ends at 39.
                    editor::showLinkMenu(*view, tapAt({{1}, 30}), {1}, {23, 16},
                                         QStringLiteral("https://harbour.example/timetable"));
                    break;
                case Scene::linkDialogError: {
                    // The result is held in a local until the scene's work is done. A local with
                    // an initial value also needs its own braces here, since later case labels may
                    // not jump past it.
                    auto asking = editor::showLinkDialog(view, QStringLiteral("https://harbour.example/timetable"));
                    testing_support::processEvents();
                    // The dialog is looked up by object name as a plain QWidget and then cast
                    // without a check, so the assertion below only catches a missing dialog, not
                    // one of another type.
                    auto *dialog = static_cast<editor::LinkDialog *>(view->window()->findChild<QWidget *>(QStringLiteral("linkDialog")));
                    ASSERT_TRUE(dialog);
                    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("linkDialogField"));
                    ASSERT_TRUE(field);
                    // An ftp address is refused on submit, which keeps the dialog open with its
                    // error showing; an accepted address would finish the dialog and leave nothing
                    // to draw.
                    field->setText(QStringLiteral("ftp://files.example"));
                    dialog->submit();
                    break;
                }
                case Scene::contextMenu:
                    // Selects "the ferry", so the menu is drawn in its form for a range; the menu
                    // is placed at the range's end.
                    controller->setSelection(editor::document::Selection{{{1}, 5}, {{1}, 14}});
                    editor::showEditorContextMenu(*view, tapAt({{1}, 14}));
                    break;
                case Scene::findBar:
                case Scene::findReplace:
                    ASSERT_TRUE(note->findBar());
                    // The two scenes share these steps, and the flag alone decides whether the
                    // replace row is shown.
                    note->findBar()->open(scene == Scene::findReplace);
                    ASSERT_TRUE(note->findChild<QLineEdit *>(QStringLiteral("varnosetFindTextField")));
                    note->findChild<QLineEdit *>(QStringLiteral("varnosetFindTextField"))->setText(QStringLiteral("ferry"));
                    if (scene == Scene::findReplace)
                        note->findChild<QLineEdit *>(QStringLiteral("varnosetReplaceTextField"))->setText(QStringLiteral("boat"));
                    // Typing the query already lands on a match, so this steps on to the next one,
                    // and the shot shows a count past the first.
                    note->findBar()->goTo(true);
                    break;
                }
                // Lets the menu, error or match highlight get laid out before the picture is
                // taken.
                testing_support::processEvents();
            });
    }
}

} // namespace
} // namespace editor_clipboard_renders
