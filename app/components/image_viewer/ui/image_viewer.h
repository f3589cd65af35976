#pragma once
// One image over the whole window to look at closely: fitted whole ("contain"), then panned and
// zoomed with the pointer (wheel or pinch, up to eight times the fitted size). Any tap closes the
// viewer, on the image or beside it; a drag or a zoom does not. The image is fetched with the
// caller's headers (image_fetch.h says where a token may go and what is read); a placeholder
// shows when it takes longer than 150 ms, and a failure says so on a pill.

#include "app/core/api/http_client.h"
#include "toolkit/async/lifetime.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QVariantAnimation;

namespace toolkit::state {
class Container;
}

namespace loading {
class DelayedSkeleton;
}

namespace image_viewer {

class FloatingPill;
class PanZoomView;

class ImageViewer final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString url;
        api::HttpHeaders headers;
        std::optional<QString> caption;
    };
    // Fetches the image's bytes; throws when it cannot.
    using Loader = std::function<QCoro::Task<QByteArray>(QString url, api::HttpHeaders headers)>;

    enum class State { loading, loaded, failed };

    static constexpr qreal kMaxZoom = 8;

    ImageViewer(Inputs inputs, Loader loader, QWidget *parent = nullptr);
    ~ImageViewer() override;

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool placeholderShown() const;
    // The zoom over the fitted size: 1 when fitted.
    [[nodiscard]] qreal zoom() const;
    [[nodiscard]] PanZoomView *view() const { return m_view; }

    // Fills whatever room the dialog gives.
    QSize sizeHint() const override { return {100000, 100000}; }

signals:
    // A tap or the Close button.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> load();
    void showImage(const QImage &image);
    void showFailure();
    void placeOverlays();

    Inputs m_inputs;
    Loader m_loader;
    State m_state = State::loading;
    PanZoomView *m_view = nullptr;
    loading::DelayedSkeleton *m_placeholder = nullptr;
    FloatingPill *m_failure = nullptr;
    FloatingPill *m_close = nullptr;
    FloatingPill *m_caption = nullptr;
    QVariantAnimation *m_fade = nullptr;
    toolkit::async::Lifetime m_lifetime;
};

// Opens the viewer with showAppDialog; completes when it closes. The image is fetched through
// the container's shared HTTP client.
QCoro::Task<> showImageViewer(QWidget *context, toolkit::state::Container &state,
                              ImageViewer::Inputs inputs);

// The loader over a client (what showImageViewer uses).
[[nodiscard]] ImageViewer::Loader clientLoader(std::shared_ptr<api::HttpClient> client);

} // namespace image_viewer
