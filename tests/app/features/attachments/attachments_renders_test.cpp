// The attachments section as it looks, light and dark, in build/screens/attachments/: empty,
// loading, failed, uploading, pictures and files, the row menu, the delete dialog, and the
// editor's uploads pill; and what a read-only section leaves out.

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "toolkit/async/detached.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/ui/attachment_tile.h"
#include "app/features/attachments/ui/attachments_section.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/editor_images.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using attachments::AttachmentOwner;
using attachments::AttachmentsSection;
using models::Attachment;
using toolkit::state::Container;

const QString kNote = QStringLiteral("9f1c2c1e-0000-4000-8000-000000000001");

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
                co_return testing_support::encodedPicture(url.contains("p1") ? QSize(400, 300) : QSize(300, 400), "PNG");
            }));
        container->overrideBuild(attachments::entityAttachmentsProvider(AttachmentOwner("note", kNote)),
                                 [list](toolkit::state::Ref) { return list(); });
        return container;
    }

    AttachmentsSection *section(Container &container, QWidget *window, bool editable = true)
    {
        auto *host = new QWidget;
        auto *column = new QVBoxLayout(host);
        column->setContentsMargins(16, 16, 16, 16);
        auto *made = new AttachmentsSection(container, QStringLiteral("note"), kNote, editable);
        column->addWidget(made);
        column->addStretch(1);
        window->layout()->addWidget(host);
        return made;
    }

    static std::function<void()> settleFor(std::function<bool()> ready)
    {
        return [ready] {
            EXPECT_TRUE(testing_support::waitUntil(ready));
            QTest::qWait(50);
        };
    }
};

QCoro::Task<QList<Attachment>> listed(QList<Attachment> list)
{
    co_return list;
}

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
        std::unique_ptr<Container> container = containerWith(shot.list);
        AttachmentsSection *shown = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("attachments/") + QLatin1String(shot.name), size,
            [&](QWidget *window) { shown = section(*container, window); },
            settleFor([&] {
                if (shown->shown() != shot.shown)
                    return false;
                if (shot.shown == AttachmentsSection::Shown::loading) {
                    QTest::qWait(250); // the skeleton shows after 150 ms
                    return true;
                }
                for (attachments::AttachmentTile *tile : shown->tiles())
                    if (attachments::isImageAttachment(tile->attachment()) && !tile->thumbnail())
                        return false;
                return true;
            }));
    }
}

TEST_F(AttachmentRenders, AnUploadInProgressTheRowMenuAndTheDeleteDialog)
{
    std::unique_ptr<Container> container = containerWith([] { return listed(sampleList().mid(2, 2)); });
    AttachmentsSection *shown = nullptr;
    const auto ready = [&] { return shown->shown() == AttachmentsSection::Shown::list; };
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
            ASSERT_TRUE(testing_support::waitUntil(ready));
            toolkit::async::runDetached(shown->tiles().first()->openMenu(), "menu");
            QTest::qWait(400);
        });
    screen_shots::renderInBothThemes(
        "attachments/delete_dialog", QSize(420, 420), [&](QWidget *window) { shown = section(*container, window); },
        [&] {
            ASSERT_TRUE(testing_support::waitUntil(ready));
            toolkit::async::runDetached(shown->tiles().first()->confirmDelete(), "delete");
            QTest::qWait(400);
        });
}

TEST_F(AttachmentRenders, AReadOnlySectionOffersNoChangesButStillOpens)
{
    std::unique_ptr<Container> container = containerWith([] { return listed(sampleList().mid(2, 1)); });
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    (void)layout;
    AttachmentsSection *readOnly = section(*container, &window, false);
    window.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return readOnly->shown() == AttachmentsSection::Shown::list; }));
    EXPECT_EQ(readOnly->addButton(), nullptr);
    EXPECT_EQ(readOnly->tiles().first()->menuButton(), nullptr);
    EXPECT_TRUE(readOnly->tiles().first()->hasTapAction());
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
            container->notifier(attachments::editorImageUploadsProvider(
                                    attachments::attachmentUploadKey(QStringLiteral("note"), kNote)))
                .increment();
        },
        [] { QTest::qWait(100); });
}

} // namespace
