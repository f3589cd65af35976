#pragma once
// The graph screen "/graph": the placeholder of the first fetch, the failure with "Try again",
// the empty states, or the canvas row (the canvas with its overlays and the side panel's slot).
// It owns the camera, the walk controller, the pointer handling and the layout session while it
// is shown; hands over the focus requests of other screens; opens the finder on Ctrl+F and Meta+F
// and steps back on Escape; and, once gone, resets the graph units unless a newer graph screen
// took them.

#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/graph_node_points.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QWidget>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

class QShortcut;
class QStackedLayout;

namespace graph {

class GraphCamera;
class GraphCanvas;
class GraphCanvasStack;
class GraphEmptyState;
class GraphHeaderCard;
class GraphLayoutSession;
class GraphSceneModel;
class GraphWalkController;

// The screen's keys in its own scope: Ctrl+F and Meta+F find, Escape steps back, repeats too.
class GraphScreenShortcuts final {
public:
    GraphScreenShortcuts(QWidget *screen, std::function<void()> onFind, std::function<void()> onEscape);
    [[nodiscard]] const QList<QShortcut *> &shortcuts() const { return m_shortcuts; }

private:
    QList<QShortcut *> m_shortcuts;
};

class KnowledgeGraphView final : public QWidget {
public:
    enum class Shown { loading, failure, canvas, empty };

    explicit KnowledgeGraphView(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~KnowledgeGraphView() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] GraphCanvasStack *canvasStack() const { return m_stack; }
    [[nodiscard]] GraphCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] GraphCamera *camera() const { return m_camera; }
    [[nodiscard]] GraphHeaderCard *header() const;
    [[nodiscard]] GraphEmptyState *emptyState() const { return m_empty; }
    [[nodiscard]] QWidget *sidePanelSlot() const { return m_sidePanelSlot; }
    [[nodiscard]] QWidget *backButton() const { return m_back; }
    [[nodiscard]] const std::optional<QString> &selectedKey() const { return m_selectedKey; }
    [[nodiscard]] GraphWalkController &walk() { return *m_walk; }
    [[nodiscard]] GraphLayoutSession &layoutSession() { return *m_layout; }
    [[nodiscard]] const NodePoints &points() const { return m_points; }

    // The header's "Fit all": only with places.
    void fitAll();
    // The finder over the graph shown; the chosen key is focused.
    void openFind();
    // One step back in the walk, else the selection cleared.
    void onEscape();
    // The width the side panel covers (0 until the connections panel lands).
    [[nodiscard]] int sidePanelWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void showLoading();
    void showFailure(const std::exception_ptr &error);
    void showData(const GraphData &raw);
    void showCanvas(const GraphData &filtered);
    void showEmpty(const GraphData &raw);
    void applyPendingFocus(const GraphData &raw);
    void centreOnPendingFocus();
    void centreOnNode(const QString &key);
    void layoutSnapshot();
    void setSelectedKey(std::optional<QString> key);
    void setBodyWidget(QWidget *widget);
    void updateViewport();
    [[nodiscard]] bool isWide() const;

    toolkit::state::Container &m_container;
    std::uint64_t m_generation;
    Shown m_shown = Shown::loading;
    GraphCamera *m_camera;
    std::unique_ptr<GraphWalkController> m_walk;
    std::unique_ptr<GraphLayoutSession> m_layout;
    QWidget *m_back = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_current = nullptr;
    QWidget *m_canvasRow = nullptr;
    GraphCanvasStack *m_stack = nullptr;
    GraphCanvas *m_canvas = nullptr;
    QWidget *m_sidePanelSlot = nullptr;
    GraphEmptyState *m_empty = nullptr;
    std::optional<std::exception_ptr> m_failure;
    std::optional<QString> m_selectedKey;
    std::optional<QString> m_lastHandledFocus;
    std::optional<QString> m_pendingCentre;
    std::optional<QSize> m_lastWindowSize;
    std::shared_ptr<const GraphSceneModel> m_model;
    NodePoints m_points;
    std::unique_ptr<GraphScreenShortcuts> m_shortcuts;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

} // namespace graph
