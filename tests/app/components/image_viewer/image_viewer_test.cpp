// The image viewer: where the bearer token may go (two loopback servers, one of them the API),
// the failure pill, the delayed placeholder, the caption's two lines and what closes the viewer.

#include "app/components/image_viewer/state/image_fetch.h"
#include "app/components/image_viewer/ui/image_viewer.h"
#include "app/components/image_viewer/ui/pan_zoom_view.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/same_origin.h"
#include "tests/app/components/overlay/overlay_fixture.h"
#include "tests/support/event_loop.h"
#include "toolkit/state/container.h"

#include <QBuffer>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <httplib.h>

#include <mutex>
#include <thread>

namespace {

using overlay_testing::HostWindow;
using overlay_testing::OverlayTest;

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x3E5766));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A plain image host on a loopback port that notes the Authorization header of every request.
class ImageHost {
public:
    ImageHost()
    {
        // Held as a std::string and copied into each handler, so the handlers do not depend on
        // this constructor's locals once it has returned.
        const std::string png = pngOf({64, 48}).toStdString();
        m_server.Get("/image.png", [this, png](const httplib::Request &request, httplib::Response &response) {
            // Handlers run on the server's threads while the test reads the list on its own, which
            // is why each goes through note() and its lock.
            note(request);
            response.set_content(png, "image/png");
        });
        m_server.Get("/slow.png", [this, png](const httplib::Request &request, httplib::Response &response) {
            note(request);
            // Real time, well past the 150 ms after which the placeholder appears. The placeholder
            // test needs the load still running while it steps its fake clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            response.set_content(png, "image/png");
        });
        m_server.Get("/private.png", [this, png](const httplib::Request &request, httplib::Response &response) {
            note(request);
            // Compared as a whole, so both a missing header and "Bearer expired" end in the 401.
            // The body is JSON, not a picture.
            if (request.get_header_value("Authorization") != "Bearer valid") {
                response.status = 401;
                response.set_content(R"({"message":"Unauthorized"})", "application/json");
                return;
            }
            response.set_content(png, "image/png");
        });
        // Past the cap by the padding after a small image.
        const std::string big = (pngOf({8, 8}) + QByteArray(image_viewer::kImageMaxBytes, '\0')).toStdString();
        m_server.Get("/big.png", [this, big](const httplib::Request &request, httplib::Response &response) {
            note(request);
            response.set_content(big, "image/png");
        });
        m_server.Get("/elsewhere", [this](const httplib::Request &request, httplib::Response &response) {
            note(request);
            // Read when the request arrives, so a test can choose the target after the server has
            // started.
            response.set_redirect(m_redirectTarget);
        });
        // One request per connection, so that stopping never waits on an idle keep-alive.
        m_server.set_keep_alive_max_count(1);
        // The system picks a free port and binds it before the thread starts, so base() is right
        // as soon as the constructor returns and two hosts can run side by side.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Returns only once the server is running: a test may send its first request at once, and
        // the destructor never has to stop a server that has not begun to listen.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ImageHost()
    {
        // Stopping makes listen_after_bind() return, which lets the join finish. The join has to
        // come before the members go, since the thread uses the server and its handlers use the
        // list and the mutex.
        m_server.stop();
        m_thread.join();
    }

    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // Takes no lock, so call it before the request that will be redirected, not while one is
    // running.
    void redirectTo(const QString &url) { m_redirectTarget = url.toStdString(); }
    // The Authorization header of each request so far ("" when it had none).
    [[nodiscard]] QStringList authorizations()
    {
        std::lock_guard lock(m_mutex);
        // Returned as a copy made under the lock, so the caller can compare it while the server
        // goes on adding.
        return m_authorizations;
    }

private:
    void note(const httplib::Request &request)
    {
        std::lock_guard lock(m_mutex);
        // A missing header is stored as an empty string and not skipped. The length of the list is
        // thus the number of noted requests, and a test can tell "asked without a token" from "not
        // asked at all".
        m_authorizations.append(QString::fromStdString(request.get_header_value("Authorization")));
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::string m_redirectTarget;
    std::mutex m_mutex;
    QStringList m_authorizations;
};

// Two headers that identify the user and one that does not. Accept shows that the stripping is
// selective and does not simply drop the whole set for a foreign host.
api::HttpHeaders bearer(const QString &token)
{
    api::HttpHeaders headers;
    headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
    headers.set(QStringLiteral("Cookie"), QStringLiteral("session=1"));
    headers.set(QStringLiteral("Accept"), QStringLiteral("image/*"));
    return headers;
}

std::shared_ptr<api::HttpClient> clientOf(const QString &base)
{
    api::BaseOptions options;
    options.baseUrl = base;
    return std::make_shared<api::HttpClient>(options);
}

TEST(ImageOrigin, TheTokenStaysOnTheApiOrigin)
{
    struct Case {
        const char *image;
        bool keepsToken;
    };
    // Scheme, host and port must all match the API's. The upper-case scheme still does, while port
    // 8788, https and the name localhost each differ in one part. The longer host name only begins
    // like the API's, so a prefix comparison would wrongly accept it. The relative and the data
    // address have no host to match.
    const Case cases[] = {
        {"http://127.0.0.1:8787/attachments/a.png", true},
        {"HTTP://127.0.0.1:8787/a.png", true},
        {"http://127.0.0.1:8788/a.png", false},
        {"https://127.0.0.1:8787/a.png", false},
        {"http://localhost:8787/a.png", false},
        {"http://127.0.0.1.evil.example:8787/a.png", false},
        {"/relative/a.png", false},
        {"data:image/png;base64,AAAA", false},
    };
    for (const Case &c : cases) {
        const api::HttpHeaders sent = image_viewer::imageRequestHeaders(QUrl(QString::fromLatin1(c.image)),
                                                                        bearer("t"), "http://127.0.0.1:8787");
        EXPECT_EQ(sent.contains(QStringLiteral("Authorization")), c.keepsToken) << c.image;
        EXPECT_EQ(sent.contains(QStringLiteral("Cookie")), c.keepsToken) << c.image;
        EXPECT_TRUE(sent.contains(QStringLiteral("Accept"))) << c.image;
    }
    // Equal because 443 is the default port of https and host names ignore case.
    EXPECT_TRUE(api::isSameOrigin(QUrl("https://api.example.com/a"), QUrl("https://API.example.com:443")));
}

TEST(ImageFetch, OnlyTheApiServerReceivesTheBearer)
{
    ImageHost apiHost;
    ImageHost otherHost;
    const auto client = clientOf(apiHost.base());

    const QByteArray own = testing_support::runTask(
        image_viewer::fetchImageBytes(client, apiHost.base() + "/image.png", bearer("t")));
    EXPECT_FALSE(QImage::fromData(own).isNull());
    // Comparing the whole list also proves that exactly one request was made.
    EXPECT_EQ(apiHost.authorizations(), QStringList{"Bearer t"});

    const QByteArray foreign = testing_support::runTask(
        image_viewer::fetchImageBytes(client, otherHost.base() + "/image.png", bearer("t")));
    EXPECT_FALSE(QImage::fromData(foreign).isNull());
    // One entry that is empty: the foreign host was asked, and it was asked without the token.
    EXPECT_EQ(otherHost.authorizations(), QStringList{""});

    // A redirect from the API to another origin takes no token along.
    apiHost.redirectTo(otherHost.base() + "/image.png");
    try {
        (void)testing_support::runTask(
            image_viewer::fetchImageBytes(client, apiHost.base() + "/elsewhere", bearer("t")));
    } catch (const std::exception &) {
        // Refusing the redirect is as good as following it bare.
    }
    // The list already holds the empty entry of the direct fetch. If the redirect was followed
    // there is a second one, and it has to be empty as well, so the loop fits both outcomes the
    // catch above allows.
    for (const QString &header : otherHost.authorizations())
        EXPECT_EQ(header, QString());
}

// Image addresses come from note content: anything but the web is refused before a request is
// made (a file, a resource or inline data would be read whole), and no more than the cap is read.
TEST(ImageFetch, OnlyHttpAndHttpsAreFetchedAndNoMoreThanTheCap)
{
    ImageHost host;
    const auto client = clientOf(host.base());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.png"));
    QFile written(file);
    // A real picture on disk, so the refusal below cannot come from a missing or unreadable file.
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(pngOf({8, 8}));
    written.close();

    // The file is tried with an empty host and with localhost, since both name the same local
    // path. The data address carries a valid PNG that would decode if it were let through.
    const QString refused[] = {
        QUrl::fromLocalFile(file).toString(),
        QStringLiteral("file://localhost") + file,
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf({8, 8}).toBase64()),
        QStringLiteral("qrc:/image.png"),
        QStringLiteral("ftp://127.0.0.1/image.png"),
    };
    // The exact type matters: invalid_argument stands for the refusal of the address, whereas a
    // failed connection or read could throw something else. The message is cut to 60 characters
    // because the data address is long.
    for (const QString &url : refused)
        EXPECT_THROW((void)testing_support::runTask(image_viewer::fetchImageBytes(client, url, {})),
                     std::invalid_argument)
            << url.left(60).toStdString();
    // Any exception will do here. The address is allowed, and it is the body, a small PNG followed
    // by as many zero bytes as the cap allows in total, that goes over.
    EXPECT_THROW((void)testing_support::runTask(
                     image_viewer::fetchImageBytes(client, host.base() + "/big.png", {})),
                 std::exception);
    // The counterpart to the refusals: the same client still fetches an ordinary picture, so the
    // checks above do not pass merely because every fetch fails.
    EXPECT_FALSE(QImage::fromData(testing_support::runTask(
                                      image_viewer::fetchImageBytes(client, host.base() + "/image.png", {})))
                     .isNull());
}

} // namespace

namespace {

// A loader whose image is there at once.
image_viewer::ImageViewer::Loader instantLoader(QByteArray bytes)
{
    // The bytes live in the closure, so the loader has to be kept while its task runs. It never
    // suspends, so the task is finished as soon as it is called.
    return [bytes](QString, api::HttpHeaders) -> QCoro::Task<QByteArray> { co_return bytes; };
}

TEST_F(OverlayTest, ARefusedImageShowsThePillAndATapStillCloses)
{
    HostWindow host;
    ImageHost apiHost;
    toolkit::state::Container state;
    // The viewer takes its client from the container, so the override has to be in place before it
    // is opened.
    state.overrideValue(api::apiClientProvider, clientOf(apiHost.base()));
    bool closed = false;
    auto showing = [&]() -> QCoro::Task<> {
        // Kept in the coroutine's frame, where it stays until the viewer has closed.
        const image_viewer::ImageViewer::Inputs inputs{apiHost.base() + "/private.png", bearer("expired"),
                                                       std::nullopt};
        QCoro::Task<> viewing = image_viewer::showImageViewer(host.window.get(), state, inputs);
        co_await std::move(viewing);
        closed = true;
    };
    // Runs at once up to its first suspension, so the surface can be looked up on the next line
    // without waiting. The task is held in a variable because the viewer is still open when the
    // call returns.
    QCoro::Task<> running = showing();
    ASSERT_EQ(host.surfaces().size(), 1);
    auto *viewer = host.surfaces().front()->findChild<image_viewer::ImageViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->geometry().size(), host.window->size());
    // The 401 arrives over a real connection, so the state is polled with the event loop running.
    ASSERT_TRUE(testing_support::waitUntil([&] { return viewer->state() == image_viewer::ImageViewer::State::failed; }));
    auto *pill = viewer->findChild<theme::TextLabel *>(QStringLiteral("imageFailure"));
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->text(), QStringLiteral("This image couldn't be loaded."));
    // One entry: the token went to its own API, and the refused request was not repeated by then.
    EXPECT_EQ(apiHost.authorizations(), QStringList{"Bearer expired"});

    // The tap lands on the pill itself.
    QWidget *viewport = viewer->view()->viewport();
    // The click is sent to the viewport, not to the pill, so the pill's centre is mapped through
    // screen coordinates into the viewport's own.
    const QPoint onPill = viewport->mapFromGlobal(pill->mapToGlobal(pill->rect().center()));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onPill);
    // The flag is set only after the awaited showImageViewer has ended, so this covers the task
    // finishing as well as the surface going away.
    EXPECT_TRUE(testing_support::waitUntil([&] { return closed; }));
    EXPECT_TRUE(host.surfaces().isEmpty());
}

TEST_F(OverlayTest, TheCloseButtonClosesTheViewer)
{
    HostWindow host;
    toolkit::state::Container state;
    // The test never waits for this load or looks at its result: the button has to close the
    // viewer whatever the picture does.
    state.overrideValue(api::apiClientProvider, clientOf("http://127.0.0.1:9"));
    bool closed = false;
    auto showing = [&]() -> QCoro::Task<> {
        const image_viewer::ImageViewer::Inputs inputs{"http://127.0.0.1:9/none.png", {}, std::nullopt};
        QCoro::Task<> viewing = image_viewer::showImageViewer(host.window.get(), state, inputs);
        co_await std::move(viewing);
        closed = true;
    };
    QCoro::Task<> running = showing();
    ASSERT_EQ(host.surfaces().size(), 1);
    auto *close = host.surfaces().front()->findChild<QWidget *>(QStringLiteral("imageViewerClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(testing_support::waitUntil([&] { return closed; }));
}

TEST(ImagePlaceholder, ShowsOnlyWhenTheImageTakesLongerThan150Ms)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    {
        // Declared before the viewer, so the viewer is destroyed first and never outlives the
        // clock. The same order is kept in the second block.
        toolkit::time::FakeTime time;
        image_viewer::ImageViewer viewer({"x", {}, std::nullopt}, instantLoader(pngOf({40, 30})));
        viewer.resize(800, 600);
        testing_support::processEvents();
        // Past the 150 ms on purpose: once the picture is in, the delay running out must not bring
        // the placeholder up.
        time.advance(std::chrono::milliseconds(200));
        EXPECT_EQ(viewer.state(), image_viewer::ImageViewer::State::loaded);
        EXPECT_FALSE(viewer.placeholderShown());
    }
    {
        ImageHost host;
        toolkit::time::FakeTime time;
        // Two clocks are at work. The placeholder's delay follows the fake time, while the host's
        // 400 ms pass in real time, so the checks at 149 and 150 ms run while the answer is still
        // on its way.
        image_viewer::ImageViewer viewer({host.base() + "/slow.png", {}, std::nullopt},
                                         image_viewer::clientLoader(clientOf(host.base())));
        viewer.resize(800, 600);
        viewer.show();
        time.advance(std::chrono::milliseconds(149));
        EXPECT_FALSE(viewer.placeholderShown());
        time.advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(viewer.placeholderShown());
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return viewer.state() == image_viewer::ImageViewer::State::loaded; }));
        // The placeholder has to go once the picture is in, not merely stay hidden when loading is
        // quick.
        EXPECT_FALSE(viewer.placeholderShown());
    }
}

// Small as a file, 81 MB once decoded: over the allocation limit, so never allocated.
TEST(ImageDecode, AnImageOverTheAllocationLimitShowsThePill)
{
    // 4500 × 4500 × 4 bytes = 81,000,000. A single colour compresses to very little, which gives a
    // small file with a large picture in it.
    QImage huge(4500, 4500, QImage::Format_RGB32);
    huge.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&buffer, "PNG"));
    // Frees the source pixels before the viewer starts to decode.
    huge = QImage();
    // Makes sure the cap on file size cannot be what refuses the picture, leaving the limit on
    // decoded pixels as the thing tested.
    ASSERT_LT(png.size(), image_viewer::kImageMaxBytes);

    image_viewer::ImageViewer viewer({"x", {}, std::nullopt}, instantLoader(png));
    viewer.resize(800, 600);
    // Waits for the end of loading and not for failure, so a picture that did load would show up
    // as a wrong state on the next check instead of a timeout.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return viewer.state() != image_viewer::ImageViewer::State::loading; }));
    EXPECT_EQ(viewer.state(), image_viewer::ImageViewer::State::failed);
}

TEST(ImageCaption, ALongCaptionIsCutToTwoLines)
{
    QString caption;
    // 40 times 30 characters make 1,200, far more than two lines can hold in a viewer 500 px wide.
    for (int i = 0; i < 40; ++i)
        caption += QStringLiteral("A caption that runs on and on ");
    image_viewer::ImageViewer viewer({"x", {}, caption}, instantLoader(pngOf({40, 30})));
    viewer.resize(500, 400);
    viewer.show();
    // The label has to be laid out at its real width before isElided() can tell whether text was
    // cut.
    testing_support::processEvents();
    auto *label = viewer.findChild<theme::TextLabel *>(QStringLiteral("imageCaption"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->maxLines(), 2);
    EXPECT_TRUE(label->isElided());
}

TEST(ImageGestures, ATapClosesADragOrAZoomDoesNot)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    // The same 4:3 shape as the window, so both sides fit at 800 / 1000 = 0.8.
    image_viewer::ImageViewer viewer({"x", {}, std::nullopt}, instantLoader(pngOf({1000, 750})));
    viewer.resize(800, 600);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    ASSERT_TRUE(testing_support::waitUntil([&] { return viewer.state() == image_viewer::ImageViewer::State::loaded; }));
    // Attached after loading and never cleared, so each count below is the total since then.
    QSignalSpy closes(&viewer, &image_viewer::ImageViewer::closeRequested);
    QWidget *viewport = viewer.view()->viewport();
    const QPoint centre = viewport->rect().center();
    // Fitted whole: the 1000 px image is scaled down into 800 × 600.
    EXPECT_NEAR(viewer.view()->scale(), 0.8, 0.01);

    // A zoom by the wheel.
    QWheelEvent wheel(QPointF(centre), viewport->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, 480), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the zoom can be read on the next line. The wheel
    // delta of 480 is four notches of 120.
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(viewer.zoom(), 1.5);
    EXPECT_LE(viewer.zoom(), image_viewer::ImageViewer::kMaxZoom);
    EXPECT_EQ(closes.count(), 0);

    // A drag pans.
    const int before = viewer.view()->horizontalScrollBar()->value();
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
    // 60 px sideways is far enough for the release to end a drag and not count as a tap.
    QTest::mouseMove(viewport, centre + QPoint(60, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre + QPoint(60, 0));
    EXPECT_EQ(closes.count(), 0);
    EXPECT_NE(viewer.view()->horizontalScrollBar()->value(), before);

    // A tap on the image closes.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
    // The total is 1, so the wheel and the drag added nothing. The picture is still zoomed in, and
    // a tap closes it all the same.
    EXPECT_EQ(closes.count(), 1);
}

} // namespace
