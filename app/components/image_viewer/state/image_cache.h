#pragma once
// The one memory cache of decoded pictures: attachment thumbnails, the editor's image blocks and
// pasted pictures all come through it. Keyed by address (and the longest side asked for), at
// most 64 MB of decoded pixels, the least recently used going first. Bytes come through
// fetchImageBytes, so the bearer rule of imageRequestHeaders holds; decoding runs in a worker,
// never on the UI thread. Lives on the UI thread.

#include "app/core/api/http_types.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace api {
class HttpClient;
}

namespace image_viewer {

inline constexpr qsizetype kImageCacheBytes = 64 * 1024 * 1024;

// The bytes arrived but are no picture we can decode (or one over the allocation limit).
class ImageDecodeFailed final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImageCache final {
public:
    using Fetcher = std::function<QCoro::Task<QByteArray>(QString url, api::HttpHeaders headers)>;

    explicit ImageCache(Fetcher fetcher, qsizetype capacityBytes = kImageCacheBytes);
    ~ImageCache();
    ImageCache(const ImageCache &) = delete;
    ImageCache &operator=(const ImageCache &) = delete;

    // The picture held for url at that longest side (0: full size), made the most recently used;
    // none when it is not held. For painting without waiting.
    [[nodiscard]] std::optional<QImage> cached(const QString &url, int longestSide = 0) const;

    // The picture for url: from memory, else fetched and decoded in a worker, then held. With a
    // longestSide above 0 a larger picture is decoded down to it (thumbnails hold little).
    // Concurrent loads of one key share one fetch. Throws what the fetch throws
    // (api::HttpError, ImageTooLarge, std::invalid_argument) or ImageDecodeFailed; failures are
    // not held, so the next load tries again. The cache may go while a load runs.
    QCoro::Task<QImage> load(QString url, api::HttpHeaders headers, int longestSide = 0);

    void remove(const QString &url);
    void clear();

    [[nodiscard]] qsizetype bytesHeld() const;
    [[nodiscard]] qsizetype capacity() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// decodeImage in a worker thread.
[[nodiscard]] QCoro::Task<std::optional<QImage>> decodeImageInWorker(QByteArray bytes,
                                                                     int longestSide = 0);

// Over fetchImageBytes with the shared client.
[[nodiscard]] ImageCache::Fetcher clientImageFetcher(std::shared_ptr<api::HttpClient> client);

// The window's one cache, over the shared client (a new client, a new cache).
extern const toolkit::state::ComputedUnit<std::shared_ptr<ImageCache>> imageCacheProvider;

} // namespace image_viewer
