// Pictures into the text against a real server: a drop of several files, the upload count the
// pill follows, and an upload that finishes after its editor went away.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/state/attachment_units.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/editor_images.h"
#include "tests/app/features/attachments/picture_fixtures.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QCoroTimer>

namespace {

using namespace tasks_test;
using editor::BlockEditorView;
using editor::UnifiedEditorController;

// Gives each test a task on the server to attach to and an editor whose caret sits between two
// paragraphs. The fixture owns the view by raw pointer and shares the controller, so a test can
// delete the view and still read the document.
class ImagesOnServer : public TasksOnServer {
protected:
    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the set-up would go on and create a task on a server that may not be there.
        if (HasFatalFailure())
            return;
        m_taskId = makeServerTask("With pictures").id;
        // Two paragraphs; the caret at the start of the second.
        m_controller = std::make_shared<UnifiedEditorController>(
            std::nullopt, QStringLiteral(R"({"document":{"type":"page","children":[)"
                                         R"({"type":"paragraph","data":{"delta":[{"insert":"first"}]}},)"
                                         R"({"type":"paragraph","data":{"delta":[{"insert":"second"}]}}]}})"));
        m_view = new BlockEditorView(m_controller, BlockEditorView::Options{});
        m_view->resize(600, 400);
        m_controller->setSelection(editor::document::Selection::caret({{1}, 0}));
    }
    void TearDown() override
    {
        // The view and the count subscription go before the base fixture is torn down, since both
        // hang on things it set up. Deleting a null view is fine, which the test that removes the
        // editor early relies on.
        delete m_view;
        m_counts.reset();
        TasksOnServer::TearDown();
    }
    // Built afresh on each call, so it carries the current view and task; a target kept from
    // before m_view was replaced would point at the old view.
    editor::ImageTarget target()
    {
        return {&window(), m_view, QStringLiteral("task"), m_taskId};
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        QFile out(m_files.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // The name is copied into the result before `out` is destroyed, and its destructor closes
        // the file, so the bytes are on disk when the caller opens the path.
        return out.fileName();
    }
    // Top-level blocks only; a block nested in a list item doesn't appear here.
    QStringList blockTypes() const
    {
        QStringList types;
        for (const auto &child : m_controller->state().document().page().children)
            types.append(QString::fromStdString(child->type));
        return types;
    }
    std::optional<QString> toast()
    {
        const auto &shown = window().read(feedback::currentToastProvider);
        return shown ? std::optional<QString>(shown->message()) : std::nullopt;
    }

    QString m_taskId;
    QTemporaryDir m_files;
    std::shared_ptr<UnifiedEditorController> m_controller;
    BlockEditorView *m_view = nullptr;
    std::optional<toolkit::state::Subscription> m_counts;
};

TEST_F(ImagesOnServer, ADropOfAPdfAndTwoPicturesInsertsThePicturesInOrderAndNamesTheOther)
{
    const QList<attachments::PickedFile> files = {
        attachments::PickedFile::fromPath(file("report.pdf", "%PDF-1.4 not a picture")),
        attachments::PickedFile::fromPath(file("wide.png", testing_support::encodedPicture({1200, 300}, "PNG"))),
        attachments::PickedFile::fromPath(file("small.png", testing_support::encodedPicture({64, 48}, "PNG"))),
    };
    runTask(editor::insertImageFiles(target(), files), std::chrono::seconds(30));

    EXPECT_EQ(blockTypes(), QStringList({"paragraph", "image", "image", "paragraph"}));
    const auto &blocks = m_controller->state().document().page().children;
    // 1200 pixels are brought down to 600, while the 64-pixel picture keeps its own width.
    EXPECT_EQ(blocks[1]->data["width"], 600) << "a wide picture goes in at 600";
    EXPECT_EQ(blocks[2]->data["width"], 64);
    const std::string url = blocks[1]->data["url"].get<std::string>();
    EXPECT_TRUE(url.starts_with("/attachments/") && url.ends_with("/content")) << url;
    EXPECT_EQ(blocks[1]->data["align"], "center");
    EXPECT_TRUE(blocks[1]->data["height"].is_null());
    // The caret followed each picture: it is back at the start of the paragraph it was in.
    EXPECT_EQ(m_controller->state().selection(), editor::document::Selection::caret({{3}, 0}));
    EXPECT_EQ(toast(), QStringLiteral("That file isn't an image, so it wasn't added."));
    // Two stored attachments for three files: the PDF was turned away before it reached the
    // server.
    EXPECT_EQ(send("GET", "/attachments/entity/task/" + m_taskId).size(), 2u);

    const QList<attachments::PickedFile> texts = {
        attachments::PickedFile::fromPath(file("a.txt", "a")), attachments::PickedFile::fromPath(file("b.txt", "b")),
        attachments::PickedFile::fromPath(file("c.txt", "c"))};
    runTask(editor::insertImageFiles(target(), texts));
    EXPECT_EQ(toast(), QStringLiteral("3 of those files weren't images, so they weren't added."));
}

TEST_F(ImagesOnServer, TheCountRisesAndFallsWithEachUploadAFailureIncluded)
{
    std::vector<int> seen;
    const QString key = attachments::attachmentUploadKey(QStringLiteral("task"), m_taskId);
    // The last argument asks for the current value at once, which is where the leading 0 in `seen`
    // comes from.
    m_counts = window().listen(attachments::editorImageUploadsProvider(key),
                               [&](const int *, int next) { seen.push_back(next); }, true);
    const QByteArray png = testing_support::encodedPicture({32, 32}, "PNG");
    // The second goes to an item that is not the caller's: the server refuses it.
    editor::ImageTarget refused = target();
    refused.id = newId();
    // `both` is a named variable because the coroutine reaches its captures through the lambda
    // object, which therefore has to outlive the task.
    auto both = [&]() -> QCoro::Task<std::pair<bool, bool>> {
        // QCoro tasks start running when they are called, so both uploads are under way before the
        // first co_await; the awaits only collect the results.
        QCoro::Task<bool> first = editor::uploadAndInsertImage(target(), {png, "a.png", std::nullopt});
        QCoro::Task<bool> second = editor::uploadAndInsertImage(refused, {png, "b.png", std::nullopt});
        const bool a = co_await std::move(first);
        const bool b = co_await std::move(second);
        co_return std::pair{a, b};
    };
    // The refused one counts under its own item; this item's count goes 0, 1, 0 for the first.
    const auto [inserted, refusedInserted] = runTask(both());
    EXPECT_TRUE(inserted);
    EXPECT_FALSE(refusedInserted);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));

    // Two uploads of one item, one of them failing: 0, 1, 2, 1, 0.
    seen.clear();
    // The old subscription ends before the new one starts, so a change is recorded once and `seen`
    // begins again with the current 0.
    m_counts.reset();
    m_counts = window().listen(attachments::editorImageUploadsProvider(key),
                               [&](const int *, int next) { seen.push_back(next); }, true);
    auto pair = [&]() -> QCoro::Task<std::pair<bool, bool>> {
        QCoro::Task<bool> good = editor::uploadAndInsertImage(target(), {png, "c.png", std::nullopt});
        // One byte over the limit, so it fails on its size. It still counts while it is handled,
        // which is why the count reaches 2, and it must come down again like a finished upload.
        QCoro::Task<bool> bad = editor::uploadAndInsertImage(
            target(), {QByteArray(attachments::kMaxAttachmentBytes + 1, 'x'), "huge.bin", std::nullopt});
        const bool a = co_await std::move(good);
        const bool b = co_await std::move(bad);
        co_return std::pair{a, b};
    };
    const auto [good, bad] = runTask(pair());
    EXPECT_TRUE(good);
    EXPECT_FALSE(bad);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(toast(), attachments::kFileTooBigMessage);
}

TEST_F(ImagesOnServer, AnUploadThatEndsAfterItsEditorWentAwayInsertsNothingAndKeepsTheAttachment)
{
    const QByteArray png = testing_support::encodedPicture({32, 32}, "PNG");
    // The upload has begun by the time this line ends, so the view is deleted in the middle of it
    // and the task has to notice that its editor is gone.
    QCoro::Task<bool> uploading = editor::uploadAndInsertImage(target(), {png, "late.png", std::nullopt});
    delete m_view;
    // Cleared so that TearDown doesn't delete the view a second time.
    m_view = nullptr;
    EXPECT_FALSE(runTask(std::move(uploading)));
    // The controller is still alive through the fixture's shared pointer, so the document can be
    // read without a view.
    EXPECT_EQ(blockTypes(), QStringList({"paragraph", "paragraph"}));
    EXPECT_EQ(send("GET", "/attachments/entity/task/" + m_taskId).size(), 1u);
}

TEST_F(ImagesOnServer, InANestedBlockThePictureGoesAboveItAndTheCaretStaysAtThatLevel)
{
    m_controller = std::make_shared<UnifiedEditorController>(
        std::nullopt, QStringLiteral(R"({"document":{"type":"page","children":[)"
                                     R"({"type":"bulleted_list","data":{"delta":[{"insert":"outer"}]},"children":[)"
                                     R"({"type":"bulleted_list","data":{"delta":[{"insert":"inner"}]}}]}]}})"));
    // A view is tied to the controller it was built with, so the new document needs a new view,
    // and target() picks that one up.
    delete m_view;
    m_view = new BlockEditorView(m_controller, BlockEditorView::Options{});
    // Path {0, 0} is the inner item and offset 3 lies inside its text, after "inn". The picture
    // takes index 0 among the outer item's children, which moves the inner item to {0, 1}, and the
    // caret ends at offset 0 there.
    m_controller->setSelection(editor::document::Selection::caret({{0, 0}, 3}));
    const QByteArray png = testing_support::encodedPicture({32, 32}, "PNG");
    ASSERT_TRUE(runTask(editor::uploadAndInsertImage(target(), {png, "a.png", std::nullopt})));
    const auto &outer = m_controller->state().document().page().children.at(0);
    ASSERT_EQ(outer->children.size(), 2u);
    EXPECT_EQ(outer->children[0]->type, "image");
    EXPECT_EQ(m_controller->state().selection(), editor::document::Selection::caret({{0, 1}, 0}))
        << "the block that held the caret, not the next top-level one";
}

TEST_F(ImagesOnServer, APastedPictureIsUploadedUnderItsPastedNameAndPutIntoTheText)
{
    editor::acceptImageDrops(window(), m_view, QStringLiteral("task"), m_taskId);
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/png"), testing_support::encodedPicture({40, 20}, "PNG"));
    // Both formats are offered in one clipboard entry, so the paste has to choose; inserting each
    // of them would give a fourth block.
    data->setData(QStringLiteral("image/gif"), QByteArray("GIF89a"));
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());
    EXPECT_TRUE(m_view->pasteFromClipboard());
    // The paste returns before its upload is done and hands back no task to await, so this polls
    // for the third block: up to 300 rounds of 20 ms, about 6 seconds. The temporary lambda lives
    // until the end of the whole statement, so its captured `this` stays valid while runTask
    // waits.
    runTask([this]() -> QCoro::Task<> {
        for (int i = 0; i < 300 && blockTypes().size() < 3; ++i)
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }(), std::chrono::seconds(30));
    EXPECT_EQ(blockTypes(), QStringList({"paragraph", "image", "paragraph"})) << "the PNG, not the GIF";
    const auto stored = send("GET", "/attachments/entity/task/" + m_taskId);
    ASSERT_EQ(stored.size(), 1u);
    const QString name = QString::fromStdString(stored[0].value("original_filename", std::string()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pasted_\\d{13}\\.png$")).match(name).hasMatch()) << stored[0].dump();
}

} // namespace
