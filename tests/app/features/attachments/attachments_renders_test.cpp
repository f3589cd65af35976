// The attachments section as it looks, light and dark, in build/screens/attachments/: empty,
// loading, failed, uploading, pictures and files, the row menu, the delete dialog, the note's
// sheet and the editor's uploads pill; what a read-only section leaves out, and how far the
// note's sheet is dragged.

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "toolkit/async/detached.h"
#include "app/components/overlay/ui/fraction_sheet_frame.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/ui/attachment_list.h"
#include "app/features/attachments/ui/attachment_tile.h"
#include "app/features/attachments/ui/attachments_section.h"
#include "app/features/attachments/ui/attachments_sheet.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/editor_images.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/screen_shots.h"

#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

namespace {

using attachments::AttachmentOwner;
using attachments::AttachmentsSection;
using models::Attachment;
using toolkit::state::Container;

// The same id keys the list override in containerWith and the sections built by section(), so the
// two have to stay equal: a section made for another id would not get the list a test serves.
const QString kNote = QStringLiteral("9f1c2c1e-0000-4000-8000-000000000001");

// The id doubles as the stored filename and sits in the download URL, while `name` is what the
// section shows. The picture loader in containerWith tells pictures apart by finding the id in
// that URL.
Attachment attachment(const QString &id, const QString &name, const QString &mime, qint64 size)
{
    Attachment a;
    a.id = id;
    a.filename = id;
    a.originalFilename = name;
    a.mimeType = mime;
    a.sizeBytes = size;
    a.downloadUrl = QStringLiteral("/attachments/") + id + QStringLiteral("/content");
    return a;
}

// The order matters: two pictures first, then four other files. Tests cut slices by position, so
// mid(2, 2) is the PDF and the spreadsheet and mid(2, 1) the PDF alone; putting an entry in front
// would change what they draw and check.
QList<Attachment> sampleList()
{
    return {attachment("p1", "Whiteboard after the planning session.jpg", "image/jpeg", 1843200),
            attachment("p2", "floor-plan.png", "image/png", 356000),
            attachment("f1", "Quarterly report with every appendix and the long version of the summary.pdf",
                       "application/pdf", 2400000),
            attachment("f2", "Budget 2027.xlsx", "application/vnd.ms-excel", 48200),
            attachment("f3", "photos.zip", "application/zip", 73400320),
            attachment("f4", "notes.txt", "text/plain", 812)};
}

class AttachmentRenders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // A window's units with the list's build given and pictures served from memory.
    std::unique_ptr<Container> containerWith(std::function<QCoro::Task<QList<Attachment>>()> list)
    {
        auto container = std::make_unique<Container>();
        container->notifier(repositories::accessTokenSourceProvider).use(std::make_shared<api_test::FixedTokens>("t"));
        container->overrideValue(
            image_viewer::imageCacheProvider,
            std::make_shared<image_viewer::ImageCache>([](QString url, api::HttpHeaders) -> QCoro::Task<QByteArray> {
                // p1 comes out landscape and any other picture portrait, so the shots show how a
                // thumbnail copes with both shapes.
                co_return testing_support::encodedPicture(url.contains("p1") ? QSize(400, 300) : QSize(300, 400), "PNG");
            }));
        // `list` is a factory and not a finished task, because a task can be awaited for one build
        // only. It is captured by value, since the override outlives this call.
        container->overrideBuild(attachments::entityAttachmentsProvider(AttachmentOwner("note", kNote)),
                                 [list](toolkit::state::Ref) { return list(); });
        return container;
    }

    // Builds a section inside a padded host and adds it to the window's layout, which must exist
    // already. The window owns the host and the section through Qt parentage, so the returned
    // pointer is good only while the window lives.
    AttachmentsSection *section(Container &container, QWidget *window, bool editable = true)
    {
        auto *host = new QWidget;
        auto *column = new QVBoxLayout(host);
        column->setContentsMargins(16, 16, 16, 16);
        auto *made = new AttachmentsSection(container, QStringLiteral("note"), kNote, editable);
        column->addWidget(made);
        // The stretch takes up the spare height, so the section stays at the top at its own height
        // and isn't pulled to the bottom of the window.
        column->addStretch(1);
        window->layout()->addWidget(host);
        return made;
    }

    // Returns the wait and doesn't perform it, so it can be handed to the renderer as its settle
    // step. `ready` is polled until it holds, then the event loop runs 50 ms more for late layout
    // and painting. A timeout is recorded with EXPECT, so the picture is still taken.
    static std::function<void()> settleFor(std::function<bool()> ready)
    {
        return [ready] {
            EXPECT_TRUE(testing_support::waitUntil(ready));
            QTest::qWait(50);
        };
    }
};

// Takes the list by value, so it is copied into the coroutine's frame and doesn't depend on the
// temporaries of the lambda that called it.
QCoro::Task<QList<Attachment>> listed(QList<Attachment> list)
{
    co_return list;
}

// Holds the provider in its loading state: the timer would need an hour to fire, far longer than a
// test runs, so the co_return isn't reached in practice.
QCoro::Task<QList<Attachment>> never()
{
    QTimer timer;
    timer.start(std::chrono::hours(1));
    co_await timer;
    co_return {};
}

QCoro::Task<QList<Attachment>> failing()
{
    throw std::runtime_error("offline");
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the call itself; with it the exception is stored in the task and reaches whoever awaits it,
    // as a failed request's would.
    co_return {};
}

TEST_F(AttachmentRenders, EveryStateOfTheSection)
{
    const QSize size(420, 620);
    struct Shot {
        const char *name;
        std::function<QCoro::Task<QList<Attachment>>()> list;
        AttachmentsSection::Shown shown;
    };
    const Shot shots[] = {
        {"empty", [] { return listed({}); }, AttachmentsSection::Shown::empty},
        {"loading", [] { return never(); }, AttachmentsSection::Shown::loading},
        {"failed", [] { return failing(); }, AttachmentsSection::Shown::failed},
        {"pictures_and_files", [] { return listed(sampleList()); }, AttachmentsSection::Shown::list},
    };
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.name);
        // Each state needs its own container, because the list override is fixed when the
        // container is made.
        std::unique_ptr<Container> container = containerWith(shot.list);
        // Set by the build callback and read by the settle callback. Both capture it by reference,
        // so the wait looks at the section built last.
        AttachmentsSection *shown = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("attachments/") + QLatin1String(shot.name), size,
            [&](QWidget *window) { shown = section(*container, window); },
            settleFor([&] {
                if (shown->shown() != shot.shown)
                    return false;
                // Loading is the state from the start, so without this pause the shot could be
                // taken before the skeleton appears. 250 ms leaves 100 ms past its delay, and
                // returning true ends the polling.
                if (shot.shown == AttachmentsSection::Shown::loading) {
                    QTest::qWait(250); // the skeleton shows after 150 ms
                    return true;
                }
                // Thumbnails arrive after the list does, so the list state alone is too early for
                // a shot. Tiles that aren't pictures are passed over, as they have no thumbnail to
                // wait for.
                for (attachments::AttachmentTile *tile : shown->tiles())
                    if (attachments::isImageAttachment(tile->attachment()) && !tile->thumbnail())
                        return false;
                return true;
            }));
    }
}

TEST_F(AttachmentRenders, AnUploadInProgressTheRowMenuAndTheDeleteDialog)
{
    // The PDF and the spreadsheet only: with no pictures in the list, `ready` can check the list
    // state and needn't wait for thumbnails.
    std::unique_ptr<Container> container = containerWith([] { return listed(sampleList().mid(2, 2)); });
    AttachmentsSection *shown = nullptr;
    const auto ready = [&] { return shown->shown() == AttachmentsSection::Shown::list; };
    // Starts as true so that the expectation below also fails if the settle step never ran.
    bool addEnabled = true;
    screen_shots::renderInBothThemes(
        "attachments/uploading", QSize(420, 420),
        [&](QWidget *window) {
            shown = section(*container, window);
            shown->showUpload(QStringLiteral("Site visit, north entrance and the loading bay.mov"), 0.42);
        },
        [&] {
            settleFor(ready)();
            // Read while the section is there: the render's window goes with it.
            addEnabled = shown->addButton()->isEnabled();
        });
    EXPECT_FALSE(addEnabled) << "one upload at a time";

    screen_shots::renderInBothThemes(
        "attachments/tile_menu", QSize(420, 420), [&](QWidget *window) { shown = section(*container, window); },
        [&] {
            // ASSERT returns from this lambda only, not from the test; it keeps first() from being
            // called on an empty tile list.
            ASSERT_TRUE(testing_support::waitUntil(ready));
            // Started detached so that the menu can stay open while the picture is taken: nothing
            // here picks an entry. The wait that follows runs the event loop, which lets the menu
            // come up.
            toolkit::async::runDetached(shown->tiles().first()->openMenu(), "menu");
            QTest::qWait(400);
        });
    screen_shots::renderInBothThemes(
        "attachments/delete_dialog", QSize(420, 420), [&](QWidget *window) { shown = section(*container, window); },
        [&] {
            ASSERT_TRUE(testing_support::waitUntil(ready));
            // The dialog is left unanswered in the same way, so nothing is deleted while it is
            // drawn.
            toolkit::async::runDetached(shown->tiles().first()->confirmDelete(), "delete");
            QTest::qWait(400);
        });
}

TEST_F(AttachmentRenders, AReadOnlySectionOffersNoChangesButStillOpens)
{
    std::unique_ptr<Container> container = containerWith([] { return listed(sampleList().mid(2, 1)); });
    QWidget window;
    // A layout constructed with a widget installs itself on it, and section() reads
    // window->layout(), so this has to come first.
    auto *layout = new QVBoxLayout(&window);
    (void)layout;
    AttachmentsSection *readOnly = section(*container, &window, false);
    window.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return readOnly->shown() == AttachmentsSection::Shown::list; }));
    EXPECT_EQ(readOnly->addButton(), nullptr);
    EXPECT_FALSE(readOnly->tiles().first()->hasMenu());
    // One screen-reader button, the row, which still opens; no menu to hit or to find.
    attachments::AttachmentList *list = readOnly->list();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    ASSERT_EQ(face->childCount(), 1);
    // The name read out is the original filename and the size: 2400000 / 1048576 is 2.29, given as
    // 2.3 MB.
    EXPECT_EQ(face->child(0)->text(QAccessible::Name), QStringLiteral("Quarterly report with every appendix and the long version of the summary.pdf, 2.3 MB"));
    ASSERT_NE(face->child(0)->actionInterface(), nullptr);
    EXPECT_EQ(face->child(0)->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    const QRect row = list->rowRect(0);
    EXPECT_EQ(list->hitAt(QPoint(row.right() - 10, row.center().y())).part, attachments::AttachmentList::Part::row);
}

// Rows are sized before their names are laid out: at every width each row is as high as the
// lines its name is then drawn in, names near the column's width and outside Latin included.
TEST_F(AttachmentRenders, EveryRowHoldsTheLinesItsNameIsDrawnIn)
{
    QList<Attachment> list;
    // Names that are hard to measure: a very short one, narrow and wide letters, umlauts,
    // right-to-left Arabic, and emoji that take two UTF-16 units each.
    const QStringList names = {
        QStringLiteral("a.pdf"),
        QString(QStringLiteral("i")).repeated(90),
        QString(QStringLiteral("W")).repeated(24),
        QStringLiteral("Überprüfung der Änderungen für das Quartal.docx"),
        QStringLiteral("تقرير الربع الأول من السنة المالية مع الملاحق.pdf"),
        QString(QStringLiteral("😀")).repeated(14),
    };
    // Lengths 12, 15 and so on to 63 give 18 names of 24 to 75 characters, so at each width tried
    // some are likely to end close to the point where a line breaks.
    for (int length = 12; length < 64; length += 3)
        list.append(attachment(QString::number(length), QStringLiteral("Minutes ") + QString(length, QLatin1Char('m')) + ".txt",
                               "text/plain", length));
    for (const QString &name : names)
        list.append(attachment(name.left(3), name, "text/plain", 10));
    std::unique_ptr<Container> container = containerWith([list] { return listed(list); });
    QWidget window;
    (void)new QVBoxLayout(&window);
    AttachmentsSection *shown = section(*container, &window);
    window.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return shown->shown() == AttachmentsSection::Shown::list; }));
    attachments::AttachmentList *rows = shown->list();
    // 28 widths from 260 to 557. The step of 11 avoids testing round numbers only.
    for (int width = 260; width <= 560; width += 11) {
        rows->resize(width, rows->heightForWidth(width));
        std::map<int, int> heightOfLines;
        for (int row = 0; row < rows->count(); ++row) {
            const int lines = rows->nameLines(row);
            // try_emplace keeps the first height seen for a line count, so each later row with as
            // many lines is compared with that one. A row sized for a different number of lines
            // than it draws shows up as a mismatch.
            const auto [held, fresh] = heightOfLines.try_emplace(lines, rows->rowRect(row).height());
            EXPECT_EQ(held->second, rows->rowRect(row).height())
                << "width " << width << ": " << rows->tiles().at(row)->attachment().originalFilename.toStdString();
        }
        ASSERT_FALSE(heightOfLines.empty());
        // Where all names take equally many lines there is a single height and nothing to compare.
        // With two, the keys are expected to be 1 and 2, and the two-line row has to be the
        // taller.
        if (heightOfLines.size() == 2)
            EXPECT_LT(heightOfLines.at(1), heightOfLines.at(2)) << width;
    }
}

// The note's sheet opens at half the window's height; its handle drags it between 30 % and
// 90 %, past the share an ordinary sheet is held to, and a press below the handle drags nothing.
TEST_F(AttachmentRenders, TheNotesSheetIsDraggedByItsHandleBetween30And90Percent)
{
    std::unique_ptr<Container> container = containerWith([] { return listed(sampleList()); });
    QWidget *shownOver = nullptr;
    screen_shots::renderInBothThemes(
        "attachments/note_sheet", QSize(420, 800), [&](QWidget *w) { shownOver = w; },
        [&] {
            toolkit::async::runDetached(attachments::showNoteAttachments(shownOver, *container, kNote), "sheet");
            QTest::qWait(400);
        });

    // A second window for the dragging, as the rendered one is gone by now. Its height of 800
    // makes the expected numbers simple: a fraction of 0.5 is 400 pixels.
    QWidget window;
    window.resize(420, 800);
    window.show();
    toolkit::async::runDetached(attachments::showNoteAttachments(&window, *container, kNote), "sheet");
    overlay::FractionSheetFrame *frame = nullptr;
    // The predicate stores the frame as it looks for it, and stays false until the child exists
    // and has the expected type.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return (frame = dynamic_cast<overlay::FractionSheetFrame *>(
                    window.findChild<QWidget *>(QStringLiteral("fractionSheetFrame"))));
    }));
    QTest::qWait(300); // the sheet has risen
    EXPECT_DOUBLE_EQ(frame->fraction(), 0.5);
    EXPECT_EQ(frame->height(), 400);

    // Pressed at `y` in the frame and moved up by `by` pixels (down when negative).
    const auto drag = [&](int y, int by) {
        const QPointF local(frame->width() / 2.0, y);
        const QPointF global = frame->mapToGlobal(local);
        // Screen y grows downwards, so a positive `by` is subtracted to move the pointer up.
        const QPointF moved = global - QPointF(0, by);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &press);
        QMouseEvent move(QEvent::MouseMove, frame->mapFromGlobal(moved), moved, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &move);
        // The local position is worked out again after the move was handled, because the sheet may
        // have changed height under the pointer. The global position is the one that stays put.
        QMouseEvent release(QEvent::MouseButtonRelease, frame->mapFromGlobal(moved), moved, Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(frame, &release);
        QCoreApplication::processEvents();
    };
    struct Drag {
        const char *name;
        int y;
        int by;
        double fraction;
    };
    // The drags build on each other, so their order matters. From 0.5, 160 of 800 pixels add 0.2
    // to give 0.7; 400 more would make 1.2 and stop at 0.9; the press at y 40 changes nothing; 160
    // down gives 0.7; 600 down would go below zero and stops at 0.3.
    const Drag drags[] = {
        {"up by a fifth of the window", 6, 160, 0.7},
        {"far up, held at 90 %", 6, 400, 0.9},
        {"below the handle: the list's, not the sheet's", 40, -300, 0.9},
        {"down by a fifth", 6, -160, 0.7},
        {"far down, held at 30 %", 6, -600, 0.3},
    };
    for (const Drag &d : drags) {
        drag(d.y, d.by);
        EXPECT_DOUBLE_EQ(frame->fraction(), d.fraction) << d.name;
        EXPECT_EQ(frame->height(), qRound(800 * d.fraction)) << d.name << ": the sheet follows its fraction";
    }
}

TEST_F(AttachmentRenders, TheUploadsPillOverTheEditor)
{
    auto container = containerWith([] { return listed({}); });
    auto controller = std::make_shared<editor::UnifiedEditorController>(
        QStringLiteral("Site visit\nThe pictures of the north entrance go here."), std::nullopt);
    screen_shots::renderInBothThemes(
        "attachments/uploading_pill", QSize(560, 320),
        [&](QWidget *window) {
            auto *view = new editor::BlockEditorView(controller, editor::BlockEditorView::Options{});
            window->layout()->addWidget(view);
            editor::acceptImageDrops(*container, view, QStringLiteral("note"), kNote);
            // Raises the upload count by hand, under the same type and id as the drop handler, so
            // the pill shows without any upload running. Nothing lowers it again, so it is still
            // up when the shot is taken.
            container->notifier(attachments::editorImageUploadsProvider(
                                    attachments::attachmentUploadKey(QStringLiteral("note"), kNote)))
                .increment();
        },
        [] { QTest::qWait(100); });
}

} // namespace
