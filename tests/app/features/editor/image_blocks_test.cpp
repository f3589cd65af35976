// Image blocks on a real view, offscreen, over the window's one image cache (its fetcher records
// what was asked and serves a small picture): which requests carry the bearer, a block without an
// address that fetches nothing, widths held to the room, alignment, resizing by the handles with
// one transaction and undo followed, the skeleton's delay and the viewer on a click.

#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/core/api/access_token_source.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/http_client.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/features/editor/ui/image_blocks.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_fixtures.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::BlockEditorView;
using editor::ImageBlocks;
using editor::UnifiedEditorController;
using editor::document::Json;

// The port is part of what makes a server the API's own: one of the rows below differs from this
// address by its port and gets no bearer.
constexpr const char *kBase = "http://127.0.0.1:8123";

// Hands out the token it was built with, where nullopt stands for nobody signed in. It reports no
// token as expiring and gives an empty refresh result, so the signed-in state stays put while a
// test runs.
class FixedToken final : public api::AccessTokenSource {
public:
    explicit FixedToken(std::optional<QString> token) : m_token(std::move(token)) {}
    std::optional<QString> accessToken() const override { return m_token; }
    std::optional<QString> refreshToken() const override { return std::nullopt; }
    bool expiresWithin(const QString &, std::chrono::seconds) const override { return false; }
    QCoro::Task<api::TokenRefreshResult> refreshOnce(QString) override { co_return api::TokenRefreshResult{}; }
    void updateTokens(QString, QString) override {}
    QCoro::Task<> logout() override { co_return; }

private:
    std::optional<QString> m_token;
};

struct Fetch {
    QString url;
    api::HttpHeaders headers;
};

// open() may be called several times in one test. The container with its client and image cache
// stays the same across the calls, while the token source, controller and view are replaced.
class ImageBlockView : public testing::Test {
protected:
    void open(Json data, bool readOnly = false, std::optional<QString> token = QStringLiteral("secret"))
    {
        // The overrides are made on the first call and kept, so pictures loaded for one view are
        // still in the cache for the next one.
        if (!m_prepared) {
            m_prepared = true;
            prepare();
        }
        // Set before the view is built, so the requests of the new view are made with this call's
        // token.
        m_container.notifier(repositories::accessTokenSourceProvider).use(std::make_shared<FixedToken>(token));
        // The image is always block 0, which image() and box() count on; an empty paragraph
        // follows it.
        Json children = Json::array({Json{{"type", "image"}, {"data", std::move(data)}},
                                     Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array()}}}}});
        m_controller = std::make_shared<UnifiedEditorController>(
            std::nullopt,
            QString::fromStdString(toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", children}}}})));
        BlockEditorView::Options options;
        options.readOnly = readOnly;
        // The view is given a pointer to the fixture's container. The container is declared before
        // the view and therefore destroyed after it.
        options.container = &m_container;
        options.pagePadding = QMarginsF(24, 16, 24, 16);
        m_view = std::make_unique<BlockEditorView>(m_controller, options);
        m_view->resize(900, 700);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        // repaint() paints at once instead of queueing an update, so the block has been drawn
        // before the wait for its picture begins.
        m_view->viewport()->repaint();
        settleImages();
    }
    // The window's client and its one image cache, made once.
    void prepare()
    {
        m_container.overrideValue(api::apiClientProvider,
                                  std::make_shared<api::HttpClient>(api::BaseOptions{QString::fromLatin1(kBase)}));
        m_container.overrideValue(image_viewer::imageCacheProvider,
                                  std::make_shared<image_viewer::ImageCache>(
                                      [this](QString url, api::HttpHeaders headers) -> QCoro::Task<QByteArray> {
                                          // Recorded before any waiting, so a request shows up in
                                          // m_fetches even while its picture is still on the way.
                                          m_fetches.push_back({url, headers});
                                          if (m_slow) {
                                              QTimer wait;
                                              // Five seconds lie far beyond the 150 ms that the
                                              // skeleton test steps through, so the picture does
                                              // not arrive during that test.
                                              wait.start(5000);
                                              co_await wait;
                                          }
                                          // Twice as wide as high, which is why the tests expect a
                                          // height of half the shown width.
                                          co_return testing_support::encodedPicture({400, 200}, "PNG");
                                      }));
    }
    // Decoding runs in a worker: wait for the load to end (a slow fetch does not).
    void settleImages()
    {
        // With a slow fetch this wait would just use up its three seconds, so it is skipped. A
        // wait that times out is not reported here; it surfaces in the test's own check of the
        // phase.
        if (!m_slow)
            testing_support::waitUntil(
                [&] { return images().phaseOf(image().id) != ImageBlocks::Phase::waiting; }, std::chrono::seconds(3));
        for (int i = 0; i < 3; ++i)
            testing_support::processEvents();
        // Painted again after the load, so that the box and picture rectangles the tests read next
        // belong to the settled state.
        m_view->viewport()->repaint();
    }
    const editor::document::Node &image() const { return *m_controller->state().document().page().children.front(); }
    ImageBlocks &images() const { return m_view->blockTools().images(); }
    // Block 0 must have a box by now, as the optional is used unchecked; open() paints the view
    // before a test gets here.
    QRectF box() const { return *m_view->blockBox({0}); }
    // The picture's rectangle is relative to the block's box. Tests that aim the mouse at it first
    // move it by box().topLeft().
    ImageBlocks::Shown shown() const { return images().shown(image(), box().width()); }

    // Declared ahead of the controller and the view, so it is destroyed after them.
    toolkit::state::Container m_container;
    const toolkit::motion::ReducedMotionScope m_settled{true};
    std::vector<Fetch> m_fetches;
    bool m_slow = false;
    bool m_prepared = false;
    std::shared_ptr<UnifiedEditorController> m_controller;
    std::unique_ptr<BlockEditorView> m_view;
};

TEST_F(ImageBlockView, TheBearerGoesOnlyToTheApisOwnServerAndTheTokenParameterNever)
{
    struct Row {
        const char *name;
        const char *url;
        std::optional<QString> token;
        const char *fetched;
        bool bearer;
    };
    // Every row has its own address, because the cache outlives the views and each row expects
    // exactly one fetch. In the first row the whole query is cut, "size=2" along with the token.
    const Row rows[] = {
        {"relative, token parameter cut", "/files/a.png?token=abc&size=2", QStringLiteral("secret"),
         "http://127.0.0.1:8123/files/a.png", true},
        {"another host", "https://pictures.example.org/b.png", QStringLiteral("secret"),
         "https://pictures.example.org/b.png", false},
        {"another port", "http://127.0.0.1:9999/c.png", QStringLiteral("secret"), "http://127.0.0.1:9999/c.png", false},
        {"nobody signed in", "/files/d.png", std::nullopt, "http://127.0.0.1:8123/files/d.png", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the requests of the row before, so the count below belongs to this row alone.
        m_fetches.clear();
        open(Json{{"url", row.url}, {"align", "center"}}, false, row.token);
        ASSERT_EQ(m_fetches.size(), 1u);
        EXPECT_EQ(m_fetches[0].url, row.fetched);
        EXPECT_EQ(m_fetches[0].headers.contains(QStringLiteral("Authorization")), row.bearer);
        if (row.bearer)
            EXPECT_EQ(m_fetches[0].headers.value(QStringLiteral("Authorization")), "Bearer secret");
        EXPECT_EQ(images().phaseOf(image().id), ImageBlocks::Phase::loaded);
        EXPECT_EQ(shown().picture.height(), shown().picture.width() / 2) << "its own height at the shown width";
    }
}

TEST_F(ImageBlockView, ABlockWithoutAnAddressFetchesNothingAndShowsTheErrorBox)
{
    // Starts capturing before open(), since the failure is logged while the view loads.
    toolkit::log::Capture log;
    open(Json{{"align", "center"}});
    EXPECT_TRUE(m_fetches.empty()) << "no bearer to the API's root";
    EXPECT_EQ(images().phaseOf(image().id), ImageBlocks::Phase::failed);
    EXPECT_EQ(box().height(), ImageBlocks::kErrorHeight);
    EXPECT_TRUE(log.contains(QStringLiteral("AuthImageBlock: failed to load ")));
}

TEST_F(ImageBlockView, WidthsAreHeldToTheRoomAndAlignedByName)
{
    struct Row {
        const char *align;
        double width;
        // In a room of 800, for example, a picture of 200 leaves 600 free, so a share of 0.5 puts
        // its left edge at 300. The unknown name "sideways" is treated like "center".
        double expectedLeft; // as a share of the free room
    };
    const Row rows[] = {{"left", 200, 0}, {"right", 200, 1}, {"center", 200, 0.5}, {"sideways", 200, 0.5}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.align);
        open(Json{{"url", "/a.png"}, {"align", row.align}, {"width", row.width}});
        EXPECT_EQ(shown().picture.width(), 200);
        EXPECT_EQ(shown().picture.left(), (box().width() - 200) * row.expectedLeft);
    }
    // The limit applies to what is drawn. The document keeps 5000, so merely showing the page
    // changes no data.
    open(Json{{"url", "/a.png"}, {"align", "center"}, {"width", 5000}});
    EXPECT_EQ(shown().picture.width(), box().width()) << "never wider than the room";
    EXPECT_EQ(image().data["width"], 5000) << "the stored width is kept";
}

TEST_F(ImageBlockView, DraggingAHandleResizesOnceAtTheEndAndUndoIsFollowed)
{
    open(Json{{"url", "/a.png"}, {"align", "center"}, {"width", 300}});
    // From box coordinates to those of the viewport, which the mouse events are sent in.
    const QRectF picture = shown().picture.translated(box().topLeft());
    // The handle lies inside the picture, so the pointer aims 7 px in from its right edge, halfway
    // down.
    const QPoint rightHandle(int(picture.right() - 7), int(picture.center().y()));
    QTest::mouseMove(m_view->viewport(), rightHandle);
    EXPECT_EQ(m_view->viewport()->cursor().shape(), Qt::SizeHorCursor);
    const std::size_t depth = m_controller->state().undoDepth();
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, rightHandle);
    QTest::mouseMove(m_view->viewport(), rightHandle + QPoint(10, 0));
    // A centred picture grows on both sides: 10 px to the right adds 10 px at each edge, so 300
    // becomes 320.
    EXPECT_EQ(shown().picture.width(), 320) << "twice the movement when centred";
    EXPECT_EQ(m_controller->state().undoDepth(), depth) << "nothing written while dragging";
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, rightHandle + QPoint(10, 0));
    EXPECT_EQ(image().data["width"], 320);
    // The release writes the width as one transaction, however many moves came before it, so one
    // undo is enough to return to 300.
    EXPECT_EQ(m_controller->state().undoDepth(), depth + 1);
    ASSERT_TRUE(m_controller->undo());
    m_view->viewport()->repaint();
    // The width held during the drag must not outlive it, or the picture would stay at 320 after
    // the undo.
    EXPECT_EQ(shown().picture.width(), 300) << "a width changed elsewhere is followed";

    // The left handle dragged far right stops at 30 px.
    const QRectF again = shown().picture.translated(box().topLeft());
    const QPoint leftHandle(int(again.left() + 7), int(again.center().y()));
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, leftHandle);
    // Moving the left handle right shrinks the picture by twice the way: 300 - 2 * 400 would be
    // -500, so the lower limit takes over.
    QTest::mouseMove(m_view->viewport(), leftHandle + QPoint(400, 0));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, leftHandle + QPoint(400, 0));
    EXPECT_EQ(image().data["width"], ImageBlocks::kMinWidth);
}

TEST_F(ImageBlockView, ReadOnlyHasNoHandlesAndAClickOpensTheViewer)
{
    open(Json{{"url", "/a.png"}, {"align", "left"}, {"width", 300}}, true);
    EXPECT_FALSE(shown().handles);
    const QRectF picture = shown().picture.translated(box().topLeft());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, picture.center().toPoint());
    testing_support::processEvents();
    auto *stack = overlay::OverlayStack::existing(m_view.get());
    ASSERT_TRUE(stack && stack->top()) << "the viewer opened";
    // Closes the viewer while the view it lies over still exists, and lets the closing run before
    // the fixture is torn down.
    stack->top()->dismiss();
    testing_support::processEvents();
}

TEST_F(ImageBlockView, TheSkeletonShowsOnlyAfter150Ms)
{
    // The fake clock has to be in place before open(), so that the delay is counted on it and
    // moves with advance().
    toolkit::time::FakeTime time;
    m_slow = true;
    open(Json{{"url", "/slow.png"}, {"align", "center"}});
    EXPECT_EQ(images().phaseOf(image().id), ImageBlocks::Phase::waiting);
    EXPECT_EQ(box().height(), ImageBlocks::kSkeletonHeight) << "the room is held from the start";
    time.advance(std::chrono::milliseconds(149));
    EXPECT_EQ(images().phaseOf(image().id), ImageBlocks::Phase::waiting);
    // 149 + 1 reaches exactly 150 ms, so the skeleton appears at the limit itself and not just
    // after it.
    time.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(images().phaseOf(image().id), ImageBlocks::Phase::skeleton);
}

} // namespace
} // namespace editor_test
