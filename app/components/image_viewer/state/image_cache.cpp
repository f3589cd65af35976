/*
 * Holds decoded pictures in a recency list with a hash index into it, bounded by their total
 * bytes. A load is answered from the list, joins a load of the same key already under way, or
 * starts a detached coroutine that fetches, decodes in a worker, stores the picture and completes
 * a future its waiters share. All of this lives in one shared State, which a running load keeps
 * alive after the cache object is gone. State is not locked, so it must stay on one thread.
 */
#include "app/components/image_viewer/state/image_cache.h"

#include "app/components/image_viewer/state/image_fetch.h"
#include "app/core/api/api_client_units.h"
#include "toolkit/async/detached.h"

#include <QCoroFuture>
#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <list>

namespace image_viewer {

namespace {

// The same address at different sizes makes separate entries: "u" at 0 is "u", at 200 it is
// "u#200". remove() relies on this form.
QString keyOf(const QString &url, int longestSide)
{
    return longestSide > 0 ? url + QLatin1Char('#') + QString::number(longestSide) : url;
}

} // namespace

struct ImageCache::State final {
    struct Entry {
        QString key;
        QImage image;
    };

    Fetcher fetcher;
    qsizetype capacity = 0;
    // Sum of sizeInBytes() over the entries in order; put, drop and clear keep it in step.
    qsizetype held = 0;
    // Most recently used first.
    mutable std::list<Entry> order;
    // Iterators into order. List nodes keep their place in memory when others are added, moved or
    // erased, so an iterator holds good until its own entry goes; both must go together.
    QHash<QString, std::list<Entry>::iterator> index;
    QHash<QString, QFuture<QImage>> loading;

    // Relinks the node at the front without copying it, so the iterator in index stays valid.
    // Being const, it lets cached() reorder the list.
    void touch(std::list<Entry>::iterator it) const { order.splice(order.begin(), order, it); }

    void put(const QString &key, const QImage &image)
    {
        // An entry already under this key goes first, or its bytes would stay counted and its node
        // would be left without an index.
        drop(key);
        const qsizetype cost = image.sizeInBytes();
        // A picture larger than the whole cache is not held, though its load still returns it.
        // With the default 64 MB, 4096 x 4096 at 4 bytes a pixel fits exactly and pushes out all
        // others.
        if (cost > capacity)
            return;
        order.push_front(Entry{key, image});
        index.insert(key, order.begin());
        held += cost;
        while (held > capacity && !order.empty())
            drop(order.back().key);
    }

    void drop(const QString &key)
    {
        const auto found = index.find(key);
        if (found == index.end())
            return;
        // Must come before the erase, which destroys the image whose size is read here.
        held -= found.value()->image.sizeInBytes();
        // key may refer to the string inside this very entry, as when put() evicts the last one,
        // so it must not be read after this line; the index is erased by iterator instead.
        order.erase(found.value());
        index.erase(found);
    }
};

ImageCache::ImageCache(Fetcher fetcher, qsizetype capacityBytes)
    : m_state(std::make_shared<State>())
{
    m_state->fetcher = std::move(fetcher);
    m_state->capacity = capacityBytes;
}

ImageCache::~ImageCache() = default;

std::optional<QImage> ImageCache::cached(const QString &url, int longestSide) const
{
    const auto found = m_state->index.constFind(keyOf(url, longestSide));
    if (found == m_state->index.constEnd())
        return std::nullopt;
    m_state->touch(found.value());
    return found.value()->image;
}

namespace {

// The one fetch and decode of a key; its waiters share the promise's future. Holds the state,
// so the cache may go meanwhile.
QCoro::Task<> fill(std::shared_ptr<ImageCache::State> state, QString key, QString url,
                   api::HttpHeaders headers, int longestSide,
                   std::shared_ptr<QPromise<QImage>> promise);

} // namespace

QCoro::Task<QImage> ImageCache::load(QString url, api::HttpHeaders headers, int longestSide)
{
    if (std::optional<QImage> held = cached(url, longestSide))
        co_return *held;
    // The coroutine's own hold on the state: the cache may be destroyed during the await below, so
    // nothing after it may use this.
    std::shared_ptr<State> state = m_state;
    const QString key = keyOf(url, longestSide);
    QFuture<QImage> future = state->loading.value(key);
    // A load that joins one under way gets that one's result, fetched with the first caller's
    // headers; its own are not used.
    if (!state->loading.contains(key)) {
        auto promise = std::make_shared<QPromise<QImage>>();
        promise->start();
        future = promise->future();
        // Must precede fill(), which starts running as soon as it is called. If it finished at
        // once, a later insert would leave a completed future here for good, and a failure would
        // be handed to later loads.
        state->loading.insert(key, future);
        toolkit::async::runDetached(
            fill(state, key, std::move(url), std::move(headers), longestSide, promise),
            QStringLiteral("ImageCache"));
    }
    // Rethrows the exception fill() stored, so waiters on a failed load all see the same error.
    const QImage image = co_await future;
    co_return image;
}

namespace {

QCoro::Task<> fill(std::shared_ptr<ImageCache::State> state, QString key, QString url,
                   api::HttpHeaders headers, int longestSide,
                   std::shared_ptr<QPromise<QImage>> promise)
{
    try {
        QCoro::Task<QByteArray> fetching = state->fetcher(std::move(url), std::move(headers));
        QByteArray bytes = co_await std::move(fetching);
        QCoro::Task<std::optional<QImage>> decoding =
            decodeImageInWorker(std::move(bytes), longestSide);
        const std::optional<QImage> image = co_await std::move(decoding);
        // Thrown inside the try so that a failed decode takes the same path as a failed fetch.
        if (!image)
            throw ImageDecodeFailed("the image could not be decoded");
        // Unlisted and stored before the waiters are released, so a load started by one of them
        // finds the picture in memory.
        state->loading.remove(key);
        state->put(key, *image);
        promise->addResult(*image);
    } catch (...) {
        state->loading.remove(key);
        promise->setException(std::current_exception());
    }
    // Needed after success and failure alike: without it the waiters would stay suspended.
    promise->finish();
}

} // namespace

// Drops the full-size picture and its scaled copies. The '#' in the prefix keeps "a.png" from
// matching "a.png2". Loads under way are not touched and still store their picture when done.
void ImageCache::remove(const QString &url)
{
    const QString prefix = url + QLatin1Char('#');
    // Keys are gathered first because drop() erases from the list being walked.
    QStringList keys;
    for (const State::Entry &entry : m_state->order) {
        if (entry.key == url || entry.key.startsWith(prefix))
            keys.append(entry.key);
    }
    for (const QString &key : keys)
        m_state->drop(key);
}

void ImageCache::clear()
{
    m_state->order.clear();
    m_state->index.clear();
    m_state->held = 0;
}

qsizetype ImageCache::bytesHeld() const
{
    return m_state->held;
}

qsizetype ImageCache::capacity() const
{
    return m_state->capacity;
}

QCoro::Task<std::optional<QImage>> decodeImageInWorker(QByteArray bytes, int longestSide)
{
    // The worker gets just the bytes and the size, not State, which is why State needs no lock.
    QFuture<std::optional<QImage>> decoding = QtConcurrent::run(
        [bytes = std::move(bytes), longestSide] { return decodeImage(bytes, longestSide); });
    co_return co_await decoding;
}

ImageCache::Fetcher clientImageFetcher(std::shared_ptr<api::HttpClient> client)
{
    return [client = std::move(client)](QString url, api::HttpHeaders headers) {
        return fetchImageBytes(client, std::move(url), std::move(headers));
    };
}

const toolkit::state::ComputedUnit<std::shared_ptr<ImageCache>> imageCacheProvider(
    QStringLiteral("imageCacheProvider"), toolkit::state::Life::Kept,
    [](toolkit::state::Ref ref) {
        return std::make_shared<ImageCache>(clientImageFetcher(ref.watch(api::apiClientProvider)));
    });

} // namespace image_viewer
