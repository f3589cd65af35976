// Files on a note as a person adds them: the menu's "Attachments", a file picked with "Add
// attachment" going up and showing as a row, and a picture dropped on the note's text going in
// as an image block and drawn.

#include "tests/flows/flow_test.h"

#include "runner/host_window.h"

#include "app/features/attachments/ui/attachment_platform.h"
#include "app/features/attachments/ui/attachment_tile.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/features/editor/ui/image_blocks.h"
#include "plugins/file_selector/file_chooser.h"
#include "tests/support/picture_fixtures.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace flows {
namespace {

// Adds two files to one note by different routes, a chosen file and a drop on the text, and
// follows each to the server. The note is created there before the sign-in, and the stored
// attachments and note text are read back to confirm what the interface shows. The steps build on
// each other: the sheet must be gone before the drop, and the picture must be saved before its
// block is looked up and its drawing awaited.
class AttachmentsFlow : public FlowTest {
protected:
    // Writes a real file and returns its full path. The QFile closes as it goes out of scope, so
    // the bytes are on disk before the caller uses the path. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    QString file(const QString &name, const QByteArray &bytes)
    {
        QFile out(m_files.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    // Removes its files when the fixture goes, so they last through the uploads.
    QTemporaryDir m_files;
};

TEST_P(AttachmentsFlow, AFilePickedFromTheMenusSheetAndAPictureDroppedOnTheText)
{
    createAccount();
    const QString id = create(QStringLiteral("/notes"), Json{{"title", "Site visit"}});
    signInThroughApi();
    go(QStringLiteral("/notes"));
    go(QStringLiteral("/notes/") + id);
    window()->activateWindow();
    // Keyboard focus works only in an active window, so the test goes no further until this one
    // is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    ASSERT_NE(waitFor(QStringLiteral("Note title")), nullptr);

    // The content is 19 bytes long, which is where the "19 B" in the row's name below comes from.
    const QString report = file(QStringLiteral("report.pdf"), "%PDF-1.4 the report");
    // Answers any file request with the report, so no system dialog opens. The path is captured by
    // copy, and the object is held in a named local for the rest of the test.
    const plugins::file_selector::FileChooserOverride chooser(
        [report](QWidget *, const plugins::file_selector::FileRequest &) { return std::optional<QString>(report); });
    click(QStringLiteral("More options"));
    click(waitFor(QStringLiteral("Attachments")));
    ASSERT_NE(waitFor(QStringLiteral("Add files, images, or links")), nullptr) << "the empty sheet";
    click(QStringLiteral("Add attachment"));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Attachment uploaded")); }));
    EXPECT_TRUE(waitForItem(waitFor(QStringLiteral("attachmentList")), QStringLiteral("report.pdf, 19 B")))
        << "the row, by its name and size";
    const Json listed = stored(QStringLiteral("/attachments/entity/note/") + id);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["original_filename"], "report.pdf");
    key(Qt::Key_Escape);
    // Leaves the sheet time to go away before the picture is dropped on the text.
    settle(std::chrono::milliseconds(400));

    // A picture dragged from the file manager onto the text.
    QWidget *page = waitFor(QStringLiteral("notePageEditor"));
    ASSERT_NE(page, nullptr);
    editor::BlockEditorView *text = nullptr;
    for (QWidget *child : page->findChildren<QWidget *>())
        if (auto *found = dynamic_cast<editor::BlockEditorView *>(child))
            text = found;
    ASSERT_NE(text, nullptr);
    // Drag and drop events keep only a pointer to the mime data, so it has to outlive both of
    // them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file(QStringLiteral("entrance.png"),
                                           testing_support::encodedPicture({800, 600}, "PNG")))});
    const QPoint at = text->viewport()->rect().center();
    // The enter event goes first, as in a real drag, where a widget accepts the drag before it can
    // be given the drop. Both go to the viewport, the widget that lies under the pointer in a
    // scroll area.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(text->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(text->viewport(), &drop);
    EXPECT_TRUE(waitUntil([&] {
        const Json note = stored(QStringLiteral("/notes/") + id);
        // The text is stored as JSON inside a string, so the image block is searched for as plain
        // characters. Checking is_string() first matters, because get<std::string>() throws on
        // null.
        return note["content_delta"].is_string()
               && note["content_delta"].get<std::string>().find("\"type\":\"image\"") != std::string::npos;
    }, std::chrono::seconds(15))) << "the picture is saved with the text";
    // The report and the picture: the drop added an attachment as well as a block.
    EXPECT_EQ(stored(QStringLiteral("/attachments/entity/note/") + id).size(), 2u);

    // And drawn: its fetch from the server is signed as the session's requests are.
    const editor::document::Node *picture = nullptr;
    for (const auto &block : text->controller()->state().document().page().children)
        if (block->type == "image")
            picture = block.get();
    ASSERT_NE(picture, nullptr);
    // The id is kept instead of the node, since the document may change while the wait runs and
    // the pointer need not survive that.
    const std::uint64_t block = picture->id;
    EXPECT_TRUE(waitUntil([&] {
        // repaint() paints at once, so each round draws the block before asking for its phase and
        // does not depend on a paint event arriving in time.
        text->viewport()->repaint();
        return text->blockTools().images().phaseOf(block) == editor::ImageBlocks::Phase::loaded;
    }, std::chrono::seconds(10))) << "the picture was not drawn";
}

VARNOSET_FLOW_WIDTHS(AttachmentsFlow);

} // namespace
} // namespace flows
