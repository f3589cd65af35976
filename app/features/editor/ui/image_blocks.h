#pragma once
// The editor's image blocks: the picture fetched through the window's one image cache with the
// bearer only for the API's own server, drawn at the stored width (never wider than the room),
// aligned left, centred or right; a 150 px skeleton once a load takes 150 ms; the error box and its
// log line; on an editable editor two 5 px handles that resize it (twice the pointer's movement
// when centred, 30 px at least) with one transaction at the end; a click opens the viewer. A
// width changed elsewhere (undo, another window) is drawn as it changes.

#include "app/core/api/http_types.h"
#include "app/features/editor/state/document/node.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QRectF>

#include <map>
#include <optional>

class QPainter;

namespace theme {
struct AppColors;
}

namespace editor {

class BlockEditorView;

class ImageBlocks final : public QObject {
public:
    static constexpr qreal kMinWidth = 30;
    static constexpr qreal kHandle = 5;
    static constexpr qreal kSkeletonHeight = 150;
    static constexpr qreal kErrorHeight = 100;
    static constexpr int kSkeletonDelayMillis = 150;

    enum class Phase { waiting, skeleton, loaded, failed };
    struct Shown {
        Phase phase = Phase::waiting;
        QRectF picture;    // in the box
        qreal width = 0;   // the current width, before a drag's offset
        bool handles = false;
        bool hovered = false;
    };

    explicit ImageBlocks(BlockEditorView &view);
    ~ImageBlocks() override;

    // "url" without its token, put behind the API's address when relative; empty when absent.
    [[nodiscard]] QString urlOf(const document::Node &node) const;
    [[nodiscard]] api::HttpHeaders headersFor(const QString &url) const;
    // What the block shows in a box of that width; starts its load when none ran.
    [[nodiscard]] Shown shown(const document::Node &node, qreal available);
    [[nodiscard]] qreal height(const document::Node &node, qreal available);
    void paint(QPainter &p, const QRectF &box, const document::Node &node, const theme::AppColors &colors);

    // Pointer handling over a block's box (viewport coordinates); true when taken.
    bool press(std::uint64_t blockId, const QRectF &box, QPointF point, QPoint global);
    bool move(QPoint global);
    bool release();
    [[nodiscard]] std::optional<Qt::CursorShape> hover(std::uint64_t blockId, const QRectF &box, QPointF point);
    void left();
    [[nodiscard]] bool isResizing() const { return m_drag.has_value(); }
    [[nodiscard]] Phase phaseOf(std::uint64_t blockId) const;

private:
    struct Picture {
        QString url;
        Phase phase = Phase::waiting;
        QImage image;
        toolkit::time::Timer skeleton;
    };
    struct Drag {
        std::uint64_t blockId = 0;
        bool leftHandle = true;
        bool centred = true;
        int startX = 0;
        qreal offset = 0;
    };
    QCoro::Task<> load(std::uint64_t blockId, QString url, api::HttpHeaders headers);
    void fail(std::uint64_t blockId, const QString &url, const QString &error);
    // Lays the image blocks out again after the current layout or paint, once.
    void relayoutSoon();
    [[nodiscard]] int handleAt(const document::Node &node, const QRectF &box, QPointF point);

    BlockEditorView &m_view;
    std::map<std::uint64_t, Picture> m_pictures;
    std::optional<Drag> m_drag;
    std::optional<std::uint64_t> m_hovered;
    bool m_relayoutQueued = false;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace editor
