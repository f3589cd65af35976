// The one image cache: least recently used pictures go first once the pixels pass the budget,
// concurrent loads of one address share one fetch, failures are not kept, thumbnails are decoded
// small, and pictures are turned upright.

#include "app/components/image_viewer/state/image_cache.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_fixtures.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <QCoroTimer>

namespace {

using image_viewer::ImageCache;

QByteArray encoded(QSize size)
{
    return testing_support::encodedPicture(size, "PNG");
}

// Serves PNGs of 100 × 100 px (40,000 decoded bytes) by address, counting the fetches.
struct CountingHost {
    // Counted per address, so a test can tell one shared or held answer (1) from a second request
    // (2). An address never asked for reads as 0 through value().
    QHash<QString, int> fetches;
    int delayMs = 0;
    bool failNext = false;

    ImageCache::Fetcher fetcher()
    {
        // The coroutine reaches the host through the closure's captured pointer, also after its
        // wait. Both the host and the closure therefore have to live until a suspended fetch has
        // ended.
        return [this](QString url, api::HttpHeaders) -> QCoro::Task<QByteArray> {
            // Counted before the wait and before the failure branch, so a fetch that is still
            // running or ends badly is in the number too.
            ++fetches[url];
            if (delayMs > 0) {
                QTimer timer;
                timer.start(delayMs);
                co_await timer;
            }
            if (failNext) {
                // Cleared before answering: exactly one fetch fails and the next one for any
                // address gets a real PNG.
                failNext = false;
                // The bytes arrive normally and only decoding them fails, which is why the failure
                // test expects ImageDecodeFailed and not an error of the fetch.
                co_return QByteArray("not a picture");
            }
            co_return encoded({100, 100});
        };
    }
};

constexpr qsizetype kOnePicture = 100 * 100 * 4;

TEST(ImageCache, TheLeastRecentlyUsedPictureGoesWhenTheBudgetIsPassed)
{
    CountingHost host;
    // The budget is 80,100 bytes. Two pictures take 80,000 and fit, a third would make 120,000 and
    // forces one out.
    ImageCache cache(host.fetcher(), 2 * kOnePicture + 100);
    (void)testing_support::runTask(cache.load("https://a/1", {}));
    (void)testing_support::runTask(cache.load("https://a/2", {}));
    // Asking cached() counts as a use. Without this line picture 1 would be the oldest when 3
    // arrives, and it would go instead of 2.
    ASSERT_TRUE(cache.cached("https://a/1")); // 1 is now the most recently used
    (void)testing_support::runTask(cache.load("https://a/3", {}));

    EXPECT_TRUE(cache.cached("https://a/1"));
    EXPECT_FALSE(cache.cached("https://a/2"));
    EXPECT_TRUE(cache.cached("https://a/3"));
    EXPECT_EQ(cache.bytesHeld(), 2 * kOnePicture);

    // A held picture is answered without a fetch.
    (void)testing_support::runTask(cache.load("https://a/1", {}));
    EXPECT_EQ(host.fetches.value("https://a/1"), 1);

    cache.remove("https://a/1");
    EXPECT_FALSE(cache.cached("https://a/1"));
    EXPECT_EQ(cache.bytesHeld(), kOnePicture);
}

TEST(ImageCache, APictureLargerThanTheBudgetIsAnsweredButNotHeld)
{
    CountingHost host;
    // One byte short, 39,999 for a picture of 40,000, so even an empty cache has no room for it.
    ImageCache cache(host.fetcher(), kOnePicture - 1);
    const QImage image = testing_support::runTask(cache.load("https://a/1", {}));
    EXPECT_EQ(image.size(), QSize(100, 100));
    EXPECT_FALSE(cache.cached("https://a/1"));
    EXPECT_EQ(cache.bytesHeld(), 0);
}

TEST(ImageCache, ConcurrentLoadsOfOneAddressShareOneFetch)
{
    CountingHost host;
    host.delayMs = 30;
    ImageCache cache(host.fetcher());
    // QCoro tasks start when called, so the second load begins while the first still waits in the
    // host's 30 ms timer. Awaiting the first before creating the second would test a held picture,
    // not a shared fetch.
    auto both = [&]() -> QCoro::Task<int> {
        QCoro::Task<QImage> first = cache.load("https://a/1", {});
        QCoro::Task<QImage> second = cache.load("https://a/1", {});
        const QImage a = co_await std::move(first);
        const QImage b = co_await std::move(second);
        co_return a.width() + b.width();
    };
    EXPECT_EQ(testing_support::runTask(both()), 200);
    EXPECT_EQ(host.fetches.value("https://a/1"), 1);
}

TEST(ImageCache, AFailureIsThrownAndNotHeldSoTheNextLoadTriesAgain)
{
    CountingHost host;
    host.failNext = true;
    ImageCache cache(host.fetcher());
    EXPECT_THROW((void)testing_support::runTask(cache.load("https://a/1", {})),
                 image_viewer::ImageDecodeFailed);
    EXPECT_FALSE(cache.cached("https://a/1"));
    EXPECT_EQ(testing_support::runTask(cache.load("https://a/1", {})).size(), QSize(100, 100));
    EXPECT_EQ(host.fetches.value("https://a/1"), 2);

    // The fetch's own failure reaches the caller as it was thrown.
    ImageCache refusing([](QString, api::HttpHeaders) -> QCoro::Task<QByteArray> {
        throw std::invalid_argument("not an http or https image address");
        // Never reached, but a co_return makes the lambda a coroutine: the exception is stored in
        // the task and comes out where it is awaited, not at the call.
        co_return QByteArray();
    });
    EXPECT_THROW((void)testing_support::runTask(refusing.load("file:///etc/passwd", {})),
                 std::invalid_argument);
}

TEST(ImageCache, AThumbnailIsDecodedSmallAndHeldApartFromTheFullPicture)
{
    CountingHost host;
    ImageCache cache(host.fetcher());
    EXPECT_EQ(testing_support::runTask(cache.load("https://a/1", {}, 40)).size(), QSize(40, 40));
    // 6,400 bytes: the budget is charged for the scaled pixels, not for the 40,000 of the source.
    EXPECT_EQ(cache.bytesHeld(), 40 * 40 * 4);
    // Without a size the question is about the full picture, and the held thumbnail must not
    // answer it.
    EXPECT_FALSE(cache.cached("https://a/1"));
    EXPECT_EQ(testing_support::runTask(cache.load("https://a/1", {})).size(), QSize(100, 100));
    // Removing an address takes every size of it.
    cache.remove("https://a/1");
    EXPECT_EQ(cache.bytesHeld(), 0);
}

TEST(ImageCache, ALoadOutlivesTheCache)
{
    CountingHost host;
    host.delayMs = 20;
    auto cache = std::make_unique<ImageCache>(host.fetcher());
    QCoro::Task<QImage> loading = cache->load("https://a/1", {});
    // The load is already waiting in its 20 ms fetch here, so whatever it needs afterwards must
    // not belong to the cache object.
    cache.reset();
    EXPECT_EQ(testing_support::runTask(std::move(loading)).size(), QSize(100, 100));
}

TEST(ImageDecodeWorker, DecodesUprightAndScalesDownToTheLongestSide)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int longestSide;
        QSize expected;
    };
    // A longest side of 0 means no scaling. With 40, a 400 × 300 picture shrinks by ten to 40 ×
    // 30. Orientation 6 swaps the sides to 300 × 400.
    const Case cases[] = {
        {"full size", encoded({400, 300}), 0, {400, 300}},
        {"scaled down", encoded({400, 300}), 40, {40, 30}},
        {"never scaled up", encoded({30, 20}), 40, {30, 20}},
        {"EXIF-rotated JPEG", testing_support::jpegWithOrientation({400, 300}, 6),
         0, {300, 400}},
        {"not a picture", QByteArray("RIFF1234567"), 0, {}},
    };
    for (const Case &c : cases) {
        const std::optional<QImage> image =
            testing_support::runTask(image_viewer::decodeImageInWorker(c.bytes, c.longestSide));
        // A failed decode is turned into QSize(), the same value the empty expectation of the last
        // row holds.
        EXPECT_EQ(image ? image->size() : QSize(), c.expected) << c.name;
    }
    // Turned a quarter clockwise, the red corner is now top-right.
    const std::optional<QImage> turned = testing_support::runTask(image_viewer::decodeImageInWorker(
        testing_support::jpegWithOrientation({400, 300}, 6)));
    ASSERT_TRUE(turned);
    // Ten pixels from the right and top edges of the 300 × 400 result. The wide thresholds leave
    // room for JPEG's inexact colours.
    EXPECT_GT(qRed(turned->pixel(290, 10)), 200);
    EXPECT_LT(qRed(turned->pixel(10, 10)), 100);
}

} // namespace
