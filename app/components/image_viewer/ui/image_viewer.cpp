/*
 * Shows one fetched image over a dark backdrop, with a close button, an optional caption and a
 * placeholder or failure notice above a pan and zoom view. The constructor builds the widgets and
 * starts load(), which calls the loader once and ends in showImage() or showFailure(), unless the
 * viewer is destroyed first. placeOverlays() positions the children by hand, as the viewer itself
 * has no layout. showImageViewer() wraps the viewer in a dialog and dismisses it on
 * closeRequested.
 */
#include "app/components/image_viewer/ui/image_viewer.h"

#include "app/components/image_viewer/state/image_fetch.h"
#include "app/components/image_viewer/ui/floating_pill.h"
#include "app/components/image_viewer/ui/pan_zoom_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/api/api_client_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/state/container.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace image_viewer {
namespace {

constexpr QRgb kBackdrop = 0xF017130F; // #17130F at 94 %
constexpr int kEdge = 12;
constexpr char32_t kCloseGlyph = 0xF647;
constexpr int kCloseGlyphSize = 20;
constexpr qreal kPlaceholderWidth = 300;
constexpr qreal kPlaceholderHeight = 220;
constexpr std::chrono::milliseconds kFadeIn{200};

// A glyph in the palette's text colour.
class Glyph final : public QWidget {
public:
    Glyph(char32_t codePoint, int size) : m_codePoint(codePoint), m_size(size)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Colour and pixel ratio are read at each paint, so a repaint is enough to follow a change
        // of theme or screen.
        p.drawPixmap(0, 0, icons::pixmap(m_codePoint, m_size, theme::appColorsOf(this).text,
                                         devicePixelRatioF()));
    }

private:
    char32_t m_codePoint;
    int m_size;
};

} // namespace

ImageViewer::ImageViewer(Inputs inputs, Loader loader, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_loader(std::move(loader))
{
    setObjectName(QStringLiteral("imageViewer"));
    setAccessibleName(QStringLiteral("Image viewer"));

    m_view = new PanZoomView(kMaxZoom, this);
    connect(m_view, &PanZoomView::tapped, this, &ImageViewer::closeRequested);

    // Created without a parent: the pill's layout takes the button over, and the pill belongs to
    // the viewer.
    auto *closeButton = new interaction::Pressable(new Glyph(kCloseGlyph, kCloseGlyphSize));
    closeButton->setObjectName(QStringLiteral("imageViewerClose"));
    closeButton->setLabel(QStringLiteral("Close"));
    closeButton->setTooltipText(QStringLiteral("Close"));
    closeButton->setCornerRadius(14);
    closeButton->setOnTap([this] { emit closeRequested(); });
    m_close = new FloatingPill(closeButton, QMargins(2, 2, 2, 2), this);

    if (m_inputs.caption && !m_inputs.caption->isEmpty()) {
        auto *text = new theme::TextLabel(*m_inputs.caption, theme::TextStyle{12, 400, 0, 1.35, {}});
        text->setObjectName(QStringLiteral("imageCaption"));
        text->setWordWrap(true);
        text->setMaxLines(2);
        text->setAlignment(Qt::AlignHCenter);
        m_caption = new FloatingPill(text, QMargins(14, 6, 14, 6), this);
        // Presses fall through to the view underneath, so a tap on the caption closes the viewer
        // too.
        m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Reveals itself only after its delay, so a quick image never shows it.
    m_placeholder = new loading::DelayedSkeleton(
        loading::skeletonBoxView(kPlaceholderHeight, kPlaceholderWidth), QStringLiteral("this image"), this);
    m_placeholder->setObjectName(QStringLiteral("imagePlaceholder"));
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->setFixedSize(int(kPlaceholderWidth), int(kPlaceholderHeight));
    m_placeholder->show();
    // Has to stay last. The task runs at once up to its first suspension, and without a loader it
    // reaches showFailure() inside this constructor, which needs m_view, m_close and m_placeholder
    // to be set.
    toolkit::async::runDetached(load(), QStringLiteral("[ImageViewer] load"));
}

ImageViewer::~ImageViewer()
{
    // Tells a load() still waiting for its bytes that the viewer is gone.
    m_lifetime.end();
}

bool ImageViewer::placeholderShown() const
{
    return m_placeholder && m_placeholder->isRevealed();
}

qreal ImageViewer::zoom() const
{
    return m_view->zoom();
}

QCoro::Task<> ImageViewer::load()
{
    // Taken before the await and kept in the coroutine's own frame, so it can be asked later
    // without touching a destroyed viewer.
    const toolkit::async::Lifetime::Guard guard = m_lifetime.guard();
    QByteArray bytes;
    bool failed = false;
    if (!m_loader) {
        failed = true;
    } else {
        try {
            QCoro::Task<QByteArray> fetch = m_loader(m_inputs.url, m_inputs.headers);
            bytes = co_await std::move(fetch);
        } catch (const std::exception &error) {
            appLog(QStringLiteral("[ImageViewer] image failed to load: ")
                   + QString::fromUtf8(error.what()));
            failed = true;
        } catch (...) {
            appLog(QStringLiteral("[ImageViewer] image failed to load"));
            failed = true;
        }
    }
    // The viewer may have been destroyed during the await. Members may be used only after this
    // check, which is why the handlers above just log and set a local flag.
    if (!guard)
        co_return;
    // Bytes that arrive but don't decode end in the same failure notice as a fetch that threw.
    const std::optional<QImage> image = failed ? std::nullopt : decodeImage(bytes);
    if (!image)
        showFailure();
    else
        showImage(*image);
}

void ImageViewer::showImage(const QImage &image)
{
    m_state = State::loaded;
    delete m_placeholder;
    // placeOverlays() and placeholderShown() test this pointer, so it must be null once the
    // placeholder is deleted.
    m_placeholder = nullptr;
    m_view->setImage(image);
    QGraphicsPixmapItem *item = m_view->imageItem();
    // Hidden before control returns to the event loop, so the image is not painted at full opacity
    // ahead of the fade.
    item->setOpacity(0);
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    // Connected before the animation is started, since values emitted earlier would not reach the
    // item.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (QGraphicsPixmapItem *shown = m_view->imageItem())
            shown->setOpacity(value.toReal());
    });
    lifecycle::playOrSettle(*m_fade, theme::Motion{kFadeIn, QEasingCurve(QEasingCurve::OutCubic)});
}

void ImageViewer::showFailure()
{
    m_state = State::failed;
    delete m_placeholder;
    m_placeholder = nullptr;
    auto *text = new theme::TextLabel(QStringLiteral("This image couldn't be loaded."),
                                      theme::TextStyle{14, 500, 0, 1.3, {}});
    text->setObjectName(QStringLiteral("imageFailure"));
    m_failure = new FloatingPill(text, QMargins(16, 8, 16, 8), this);
    // A tap on the notice still closes the viewer.
    m_failure->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_failure->show();
    // The notice appears without any resize of the viewer, so it has to be placed here.
    placeOverlays();
}

void ImageViewer::placeOverlays()
{
    m_view->setGeometry(rect());
    const QSize close = m_close->sizeHint();
    // The 6 is the shadow room inside FloatingPill and must follow it. In a viewer 800 wide, a
    // pill widget of 50 starts at 744 and ends at 794, which leaves its painted edge at 788, kEdge
    // from the border.
    m_close->setGeometry(width() - kEdge - close.width() + 6, kEdge - 6, close.width(), close.height());
    m_close->raise();
    if (m_caption) {
        const int room = std::max(0, width() - 2 * kEdge);
        const QSize hint = m_caption->sizeHint();
        // The 12 is the shadow room of both sides. At a width of 400 the room is 376 and the
        // widget may take 388; centred, it starts at 6 and its painted part at 12.
        const int w = std::min(room + 12, hint.width());
        // A caption that wraps in the narrower width needs more height than its size hint gives.
        const int h = m_caption->hasHeightForWidth() ? m_caption->heightForWidth(w) : hint.height();
        m_caption->setGeometry((width() - w) / 2, height() - kEdge - h + 6, w, h);
        m_caption->raise();
    }
    if (m_placeholder)
        m_placeholder->move((width() - m_placeholder->width()) / 2, (height() - m_placeholder->height()) / 2);
    if (m_failure) {
        const QSize hint = m_failure->sizeHint();
        m_failure->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(),
                               hint.height());
    }
}

void ImageViewer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kBackdrop));
}

void ImageViewer::resizeEvent(QResizeEvent *)
{
    // Also gives the children their first positions, as the constructor sets none.
    placeOverlays();
}

ImageViewer::Loader clientLoader(std::shared_ptr<api::HttpClient> client)
{
    // The captured shared pointer keeps the client alive for as long as any copy of the loader
    // exists.
    return [client](QString url, api::HttpHeaders headers) {
        return fetchImageBytes(client, std::move(url), std::move(headers));
    };
}

QCoro::Task<> showImageViewer(QWidget *context, toolkit::state::Container &state,
                              ImageViewer::Inputs inputs)
{
    const ImageViewer::Loader loader = clientLoader(state.read(api::apiClientProvider));
    const overlay::ContentBuilder builder = [inputs, loader](overlay::Surface &surface) -> QWidget * {
        auto *viewer = new ImageViewer(inputs, loader);
        // With the surface as the receiver, the connection ends when either the viewer or the
        // surface is destroyed.
        QObject::connect(viewer, &ImageViewer::closeRequested, &surface,
                         [s = &surface] { s->dismiss(); });
        return viewer;
    };
    QCoro::Task<overlay::SurfaceResult> dialog = overlay::showAppDialog(context, builder);
    co_await std::move(dialog);
}

} // namespace image_viewer
