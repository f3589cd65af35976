/*
 * Draws image blocks inside the editor view and handles their loading, hover, resizing and opening
 * in the viewer. Layout, paint and pointer code all go through shown(), which computes a block's
 * geometry and, on first sight of an address, starts its fetch. The fetch ends in a loaded or
 * failed phase and asks for a relayout, after which shown() reports the new height. A resize runs
 * press, move, release: moves change only a temporary offset, and release writes one width to the
 * document.
 */
#include "app/features/editor/ui/image_blocks.h"

#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_url.h"
#include "app/components/image_viewer/ui/image_viewer.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/core/api/access_token_source.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/http_client.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_frames.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QPainter>
#include <QPointer>
#include <QPainterPath>

namespace editor {

using document::Json;
using document::Node;

namespace {

// Yields nothing when the data is not an object, the key is absent or the value is not a JSON
// number, so a width stored as the string "300" counts as unset.
std::optional<qreal> numberAttribute(const Json &data, const char *key)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    return value && value->is_number() ? std::optional<qreal>(value->get<double>()) : std::nullopt;
}

// "left" and "right" by name; anything else is centred.
Qt::Alignment alignmentOf(const Json &data)
{
    const auto align = textAttribute(data, "align");
    if (align == QStringLiteral("left"))
        return Qt::AlignLeft;
    if (align == QStringLiteral("right"))
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

} // namespace

ImageBlocks::ImageBlocks(BlockEditorView &view) : QObject(&view), m_view(view) {}

// Ends the lifetime so that a load() still waiting on the cache finds its guard false when it
// resumes and touches no member.
ImageBlocks::~ImageBlocks()
{
    m_lifetime.end();
}

// The result is the fetch address, the value shown() compares to notice a changed picture, and the
// text written to the log on failure. Empty means the block has no address.
QString ImageBlocks::urlOf(const Node &node) const
{
    const QString stored = textAttribute(node.data, "url").value_or(QString());
    if (stored.isEmpty())
        return {};
    toolkit::state::Container *container = m_view.container();
    const QString base = container ? container->read(api::apiClientProvider)->options().baseUrl : QString();
    return image_viewer::stripTokenFromUrl(stored, base);
}

// Without a container there are no headers; without a token source or a token, an empty token is
// passed on.
api::HttpHeaders ImageBlocks::headersFor(const QString &url) const
{
    toolkit::state::Container *container = m_view.container();
    if (!container)
        return {};
    const auto source = container->read(repositories::accessTokenSourceProvider);
    const QString token = source ? source->accessToken().value_or(QString()) : QString();
    return image_viewer::authImageHeaders(url, token, container->read(api::apiClientProvider)->options().baseUrl);
}

// Only looks the block up: unlike shown(), it creates no entry and starts no fetch, so an id not
// seen yet reads as waiting.
ImageBlocks::Phase ImageBlocks::phaseOf(std::uint64_t blockId) const
{
    const auto found = m_pictures.find(blockId);
    return found == m_pictures.end() ? Phase::waiting : found->second.phase;
}

// Not a plain getter: measuring or painting a block is what starts its load. The picture rectangle
// is relative to the block's own top left corner, so callers translate it by their box.
ImageBlocks::Shown ImageBlocks::shown(const Node &node, qreal available)
{
    const QString url = urlOf(node);
    Picture &picture = m_pictures[node.id];
    // True for a changed address, or for a waiting entry whose skeleton timer is not running,
    // which is a new one. Repeated calls during a fetch therefore start no second one, and a
    // failed picture is not tried again until its address changes.
    if (picture.url != url || (picture.phase == Phase::waiting && !picture.skeleton.isActive())) {
        picture.url = url;
        picture.phase = Phase::waiting;
        picture.image = {};
        // A block without an address fetches nothing: no bearer goes to the API's root.
        if (url.isEmpty() || !m_view.container()) {
            fail(node.id, url, url.isEmpty() ? QStringLiteral("no address") : QStringLiteral("no image cache"));
        } else {
            const std::uint64_t id = node.id;
            QPointer<ImageBlocks> self(this);
            // The phase is checked again when the timer fires, since the load may have finished
            // first. A repaint is enough here because waiting and skeleton have the same height.
            picture.skeleton.start(std::chrono::milliseconds(kSkeletonDelayMillis), [self, id] {
                if (!self)
                    return;
                const auto found = self->m_pictures.find(id);
                if (found != self->m_pictures.end() && found->second.phase == Phase::waiting) {
                    found->second.phase = Phase::skeleton;
                    self->m_view.viewport()->update();
                }
            });
            toolkit::async::runDetached(load(id, url, headersFor(url)), QStringLiteral("image block"));
        }
    }
    Shown out;
    out.phase = picture.phase;
    const qreal stored = numberAttribute(node.data, "width").value_or(available);
    // The width without any drag offset; release() subtracts the offset from this value itself.
    out.width = std::min(stored, available);
    qreal width = out.width;
    if (m_drag && m_drag->blockId == node.id)
        width = out.width - m_drag->offset;
    // The available width is applied last, so in a column narrower than kMinWidth the picture
    // still fits.
    width = std::min(std::max(kMinWidth, width), available);
    // Failed beats a stored height, a stored height beats the picture's proportions, and the
    // skeleton height covers the rest. An 800 by 600 picture shown 400 wide, with no stored
    // height, is 400 * 600 / 800 = 300 high.
    qreal height = kSkeletonHeight;
    if (picture.phase == Phase::failed)
        height = kErrorHeight;
    else if (const auto fixed = numberAttribute(node.data, "height"))
        height = *fixed;
    else if (picture.phase == Phase::loaded && picture.image.width() > 0)
        height = width * picture.image.height() / picture.image.width();
    const Qt::Alignment align = alignmentOf(node.data);
    const qreal left = align == Qt::AlignLeft ? 0 : align == Qt::AlignRight ? available - width : (available - width) / 2;
    out.picture = QRectF(left, 0, width, height);
    out.handles = !m_view.isReadOnly() && picture.phase != Phase::failed;
    // A dragged block keeps its handles visible even when the pointer runs off the picture.
    out.hovered = m_hovered == node.id || (m_drag && m_drag->blockId == node.id);
    return out;
}

qreal ImageBlocks::height(const Node &node, qreal available)
{
    return shown(node, available).picture.height();
}

QCoro::Task<> ImageBlocks::load(std::uint64_t blockId, QString url, api::HttpHeaders headers)
{
    // Taken before the wait, because the editor may be gone by the time the cache answers.
    const auto guard = m_lifetime.guard();
    toolkit::state::Container *container = m_view.container();
    if (!container)
        co_return;
    const std::shared_ptr<image_viewer::ImageCache> cache = container->read(image_viewer::imageCacheProvider);
    QString error;
    QImage image;
    try {
        image = co_await cache->load(url, headers);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!guard)
        co_return;
    const auto found = m_pictures.find(blockId);
    // The block's address may have changed during the wait; a late answer for the old one is
    // dropped.
    if (found == m_pictures.end() || found->second.url != url)
        co_return;
    if (!error.isEmpty() || image.isNull()) {
        fail(blockId, url, error.isEmpty() ? QStringLiteral("not a picture") : error);
        co_return;
    }
    found->second.phase = Phase::loaded;
    found->second.image = std::move(image);
    found->second.skeleton.cancel();
    relayoutSoon();
}

// Several pictures finishing together share one relayout. It is queued because fail() can be
// reached from shown(), in the middle of a layout or paint.
void ImageBlocks::relayoutSoon()
{
    if (m_relayoutQueued)
        return;
    m_relayoutQueued = true;
    QPointer<ImageBlocks> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            // Cleared before the reload, so a request raised during it queues another pass instead
            // of being lost.
            self->m_relayoutQueued = false;
            self->m_view.reloadKind("image");
        },
        Qt::QueuedConnection);
}

void ImageBlocks::fail(std::uint64_t blockId, const QString &url, const QString &error)
{
    Picture &picture = m_pictures[blockId];
    picture.phase = Phase::failed;
    picture.skeleton.cancel();
    appLog(QStringLiteral("AuthImageBlock: failed to load ") + url + QStringLiteral(": ") + error);
    relayoutSoon();
}

void ImageBlocks::paint(QPainter &p, const QRectF &box, const Node &node, const theme::AppColors &colors)
{
    const Shown view = shown(node, box.width());
    const QRectF picture = view.picture.translated(box.topLeft());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (view.phase) {
    // Nothing is drawn until the skeleton delay has passed, so a quick load shows no grey flash.
    case Phase::waiting:
        break;
    case Phase::skeleton:
        p.setPen(Qt::NoPen);
        p.setBrush(colors.backgroundSunken);
        p.drawRoundedRect(picture, 6, 6);
        break;
    case Phase::loaded: {
        QPainterPath clip;
        clip.addRoundedRect(picture, 6, 6);
        p.setClipPath(clip);
        p.drawImage(picture, m_pictures[node.id].image);
        p.setClipping(false);
        break;
    }
    case Phase::failed: {
        const QRectF error(picture.left(), picture.top(), view.width, kErrorHeight);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.backgroundSunken);
        // The half pixel inset puts the 1 px border fully inside the card.
        p.drawRoundedRect(error.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const theme::TextBlock text(QStringLiteral("This image couldn't be loaded."),
                                    theme::TextStyle{12, 400, 0, 1.33, colors.textMuted}, error.width() - 24, 2, true);
        text.draw(p, QPointF(error.left() + 12, error.center().y() - text.size().height() / 2), error.width() - 24,
                  Qt::AlignHCenter);
        break;
    }
    }
    if (view.handles && view.hovered) {
        // The bars stand where handleAt() looks for them, one handle width in from each edge;
        // change both together.
        for (const qreal x : {picture.left() + kHandle, picture.right() - 2 * kHandle}) {
            const QRectF bar(x, picture.center().y() - 20, kHandle, 40);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(QColor(0, 0, 0, 128));
            p.drawRoundedRect(bar, 5, 5);
        }
    }
    p.restore();
}

// Returns -1 for the left handle, 1 for the right and 0 for neither, which includes read-only
// views and failed pictures. The grip runs the full height of the picture, though the drawn bar is
// 40 px high.
int ImageBlocks::handleAt(const Node &node, const QRectF &box, QPointF point)
{
    const Shown view = shown(node, box.width());
    if (!view.handles)
        return 0;
    const QRectF picture = view.picture.translated(box.topLeft());
    if (point.y() < picture.top() || point.y() > picture.bottom())
        return 0;
    if (point.x() >= picture.left() + kHandle && point.x() <= picture.left() + 2 * kHandle)
        return -1;
    if (point.x() >= picture.right() - 2 * kHandle && point.x() <= picture.right() - kHandle)
        return 1;
    return 0;
}

// Returns whether the press was used. Handles are tested first because they lie inside the
// picture, where a press would otherwise open the viewer.
bool ImageBlocks::press(std::uint64_t blockId, const QRectF &box, QPointF point, QPoint global)
{
    const int index = m_view.itemIndexOfId(blockId);
    const Node *node = m_view.itemNode(index);
    if (!node || node->type != "image")
        return false;
    if (const int side = handleAt(*node, box, point)) {
        m_drag = Drag{blockId, side < 0, alignmentOf(node->data) == Qt::AlignHCenter, global.x(), 0};
        return true;
    }
    const Shown view = shown(*node, box.width());
    if (!view.picture.translated(box.topLeft()).contains(point))
        return false;
    // The viewer, read-only too; no caption.
    if (toolkit::state::Container *container = m_view.container()) {
        const QString url = urlOf(*node);
        toolkit::async::runDetached(
            image_viewer::showImageViewer(&m_view, *container, {url, headersFor(url), std::nullopt}),
            QStringLiteral("image viewer"));
    }
    return true;
}

bool ImageBlocks::move(QPoint global)
{
    if (!m_drag)
        return false;
    qreal d = global.x() - m_drag->startX;
    // A centred picture grows on both sides, so the width must change by twice the pointer's
    // travel for the edge to stay under it. Pulling the right handle 30 px outwards gives an
    // offset of -60: a width of 400 becomes 460 and each edge moves 30.
    if (m_drag->centred)
        d *= 2;
    m_drag->offset = m_drag->leftHandle ? d : -d;
    m_view.reloadKind("image");
    return true;
}

bool ImageBlocks::release()
{
    if (!m_drag)
        return false;
    const Drag drag = *m_drag;
    // The drag ends here whatever follows; if the block has since disappeared, the release is
    // still used up but nothing is edited.
    m_drag.reset();
    const int index = m_view.itemIndexOfId(drag.blockId);
    const Node *node = m_view.itemNode(index);
    const auto box = node ? m_view.blockBox(m_view.itemPath(index)) : std::nullopt;
    if (!node || !box)
        return true;
    const Shown view = shown(*node, box->width());
    const qreal width = std::max(kMinWidth, view.width - drag.offset);
    document::Transaction transaction;
    transaction.reason = QStringLiteral("resize image");
    // Only this step changes the document, so a whole drag is a single transaction.
    transaction.add(document::Operation::updateData(m_view.itemPath(index), Json{{"width", width}}));
    m_view.applyToolEdit(std::move(transaction));
    return true;
}

// Gives the resize cursor over a handle, the hand over the rest of the picture and nothing
// elsewhere. It repaints only when the hovered block changes, not on each pointer move.
std::optional<Qt::CursorShape> ImageBlocks::hover(std::uint64_t blockId, const QRectF &box, QPointF point)
{
    const Node *node = m_view.itemNode(m_view.itemIndexOfId(blockId));
    if (!node || node->type != "image") {
        left();
        return std::nullopt;
    }
    const Shown view = shown(*node, box.width());
    const bool inside = view.picture.translated(box.topLeft()).contains(point);
    const std::optional<std::uint64_t> hovered = inside ? std::optional<std::uint64_t>(blockId) : std::nullopt;
    if (hovered != m_hovered) {
        m_hovered = hovered;
        m_view.viewport()->update();
    }
    if (handleAt(*node, box, point) != 0)
        return Qt::SizeHorCursor;
    return inside ? std::optional<Qt::CursorShape>(Qt::PointingHandCursor) : std::nullopt;
}

void ImageBlocks::left()
{
    if (m_hovered) {
        m_hovered.reset();
        m_view.viewport()->update();
    }
}

} // namespace editor
