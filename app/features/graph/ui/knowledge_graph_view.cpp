/*
 * Builds the graph screen and keeps its body in step with the graph units. Each watched change of
 * the graph, its filter or the focus request runs rebuild(), which picks the loading, failure,
 * empty or canvas body and hands it to setBodyWidget(). The layout session reports positions
 * through layoutSnapshot(), which passes them to the stack and the camera. m_selectedKey is the
 * shared selection: the walk controller and focus requests change it through setSelectedKey().
 * Work that needs settled geometry is put off with afterFrame and checks again there that it still
 * applies.
 */
#include "app/features/graph/ui/knowledge_graph_view.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/state/graph_walk_controller.h"
#include "app/features/graph/ui/graph_camera.h"
#include "app/features/graph/ui/graph_canvas.h"
#include "app/features/graph/ui/graph_canvas_stack.h"
#include "app/features/graph/ui/graph_header.h"
#include "app/features/graph/ui/graph_item_finder.h"
#include "app/features/graph/ui/graph_layout_session.h"
#include "app/features/graph/ui/graph_scene_model.h"
#include "app/features/graph/ui/graph_states.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace graph {

namespace ts = toolkit::state;

namespace {

constexpr int kWideWindow = 900;

} // namespace

// ---- shortcuts ------------------------------------------------------------------------------

GraphScreenShortcuts::GraphScreenShortcuts(QWidget *screen, std::function<void()> onFind, std::function<void()> onEscape)
{
    // The shortcut's context is the screen with its children, so the keys answer only while the
    // focus is somewhere inside it. An empty action is allowed and does nothing.
    const auto bind = [&](const QKeySequence &sequence, std::function<void()> action) {
        auto *shortcut = new QShortcut(sequence, screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(true);
        QObject::connect(shortcut, &QShortcut::activated, screen, [action = std::move(action)] {
            if (action)
                action();
        });
        m_shortcuts.append(shortcut);
    };
    // Two sequences share onFind, so it is copied here, while onEscape has one use and can be
    // moved.
    bind(QKeySequence(Qt::CTRL | Qt::Key_F), onFind);
    bind(QKeySequence(Qt::META | Qt::Key_F), onFind);
    bind(QKeySequence(Qt::Key_Escape), std::move(onEscape));
}

// ---- the screen -----------------------------------------------------------------------------

KnowledgeGraphView::KnowledgeGraphView(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_generation(GraphSelectedNodeNotifier::takeForScreen()),
      m_camera(new GraphCamera(this)), m_watch(container)
{
    setObjectName(QStringLiteral("knowledgeGraphView"));
    setFocusPolicy(Qt::StrongFocus);

    // The callbacks read the selection and the width when they are called, not now, so the
    // controller needs no copy of either to keep in step.
    GraphWalkCallbacks walk;
    walk.currentKey = [this] { return m_selectedKey; };
    walk.setCurrentKey = [this](std::optional<QString> key) { setSelectedKey(std::move(key)); };
    walk.isWide = [this] { return isWide(); };
    walk.centreOnNode = [this](QString key) { centreOnNode(key); };
    walk.showFindPicker = [this](bool groups) {
        return showGraphFindPicker(this, m_container.read(filteredGraphDataProvider), m_selectedKey,
                                   groups ? QStringLiteral("group") : QStringLiteral("item"));
    };
    m_walk = std::make_unique<GraphWalkController>(container, std::move(walk));

    // These callbacks reach m_canvas and m_stack, which are made further down, so none of them may
    // run before the constructor has got that far.
    GraphLayoutSession::Callbacks layout;
    layout.stillShown = [this] { return isVisible(); };
    layout.runStarting = [this] { m_camera->resetFitMarks(); };
    layout.runStarted = [this] { m_canvas->restartEntrance(); };
    layout.snapshot = [this] { layoutSnapshot(); };
    m_layout = std::make_unique<GraphLayoutSession>(container, this, std::move(layout));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_back = new structure::BackButton;
    m_back->setObjectName(QStringLiteral("graphBack"));
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("graphTopBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 4, 8, 0);
    barRow->addWidget(m_back);
    barRow->addStretch(1);
    bar->hide();
    column->addWidget(bar);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("graphBody"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body, 1);

    GraphPointerActions pointer;
    pointer.drag = [this](const QString &key, QPointF point) { m_layout->drag(key, point); };
    pointer.release = [this](const QString &key) { m_layout->release(key); };
    pointer.reheat = [this] { m_layout->reheat(); };
    pointer.select = [this](std::optional<QString> key) { m_walk->selectEntity(key); };
    pointer.hasSelection = [this] { return m_selectedKey.has_value(); };
    m_canvas = new GraphCanvas(m_camera, std::move(pointer));
    m_canvas->installEventFilter(this);
    GraphHeaderActions actions;
    actions.fitAll = [this] { fitAll(); };
    actions.back = [this] { m_walk->walkBack(); };
    actions.viewMode = [this](models::GraphViewMode mode) { m_walk->setGraphViewMode(mode); };
    actions.focus = [this](const QString &key) { m_walk->focusGraphEntity(key); };
    auto *header = new GraphHeaderCard(container, std::move(actions));
    m_stack = new GraphCanvasStack(m_canvas, header, [this](QPointF point) { m_camera->centreOn(point); });
    m_canvasRow = new QWidget;
    m_canvasRow->setObjectName(QStringLiteral("graphCanvasRow"));
    auto *row = new QHBoxLayout(m_canvasRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_stack, 1);
    // The connections panel's place beside the canvas on wide windows.
    m_sidePanelSlot = new QWidget;
    m_sidePanelSlot->setObjectName(QStringLiteral("graphSidePanelSlot"));
    m_sidePanelSlot->setFixedWidth(0);
    row->addWidget(m_sidePanelSlot);
    // The row becomes a hidden child of the body without entering its layout. setBodyWidget() puts
    // it in and takes it out, and the body owns it in between.
    m_canvasRow->hide();
    m_canvasRow->setParent(m_body);

    m_shortcuts = std::make_unique<GraphScreenShortcuts>(this, [this] { openFind(); }, [this] { onEscape(); });

    // The watches come last because their callbacks use the canvas, the stack and the layout
    // session made above. A change of the matches or the path goes straight to the canvas, without
    // a rebuild.
    m_watch.on(graphDataProvider, [this](const ts::AsyncValue<GraphData> &) { rebuild(); });
    m_watch.on(filteredGraphDataProvider, [this](const GraphData &) { rebuild(); });
    m_watch.on(graphFocusEntityProvider, [this](const std::optional<QString> &) { rebuild(); }, false);
    m_watch.on(graphSearchMatchesProvider, [this](const QSet<QString> &keys) { m_canvas->setSearchMatches(keys); });
    m_watch.on(graphHighlightedPathProvider, [this](const QSet<QString> &pairs) { m_canvas->setPathPairs(pairs); });
}

KnowledgeGraphView::~KnowledgeGraphView()
{
    m_camera->dispose();
    // Once the screen has gone, and only while no newer graph screen took the units; the
    // listener tells whether the container is still there then.
    auto alive = std::make_shared<ts::Subscription>(
        m_container.listen(graphSelectedNodeProvider, [](const auto *, const auto &) {}));
    // The queued call runs after this object is gone, so it captures the container's address and
    // the generation by value and never `this`. The address is used only once the listener has
    // shown that the container is still there.
    ts::Container *container = &m_container;
    const std::uint64_t generation = m_generation;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, container, generation] {
            if (alive->isActive())
                (void)resetGraphUnitsIfCurrent(*container, generation);
        },
        Qt::QueuedConnection);
    // The watch callbacks capture `this`, so they are ended before the members they use are
    // destroyed.
    m_watch.clear();
}

GraphHeaderCard *KnowledgeGraphView::header() const
{
    return m_stack ? m_stack->header() : nullptr;
}

bool KnowledgeGraphView::isWide() const
{
    // The window's width counts, not this widget's. The bound itself is still narrow: 900 gives
    // false, 901 gives true.
    const QWidget *top = window();
    return top && top->width() > kWideWindow;
}

int KnowledgeGraphView::sidePanelWidth() const
{
    return m_sidePanelSlot ? m_sidePanelSlot->width() : 0;
}

void KnowledgeGraphView::setBodyWidget(QWidget *widget)
{
    // Swaps the one widget in the body. The canvas row is only hidden, so the canvas, its header
    // and its overlays outlive a spell of loading or failure; other bodies are built anew each
    // time and dropped here.
    if (m_current == widget)
        return;
    auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
    if (m_current) {
        layout->removeWidget(m_current);
        if (m_current == m_canvasRow)
            m_canvasRow->hide();
        else
            m_current->deleteLater();
        // showEmpty() reads m_empty to see whether its texts are already up, so the pointer must
        // not outlast the widget.
        if (m_current == m_empty)
            m_empty = nullptr;
    }
    m_current = widget;
    layout->addWidget(widget);
    widget->show();
}

void KnowledgeGraphView::rebuild()
{
    // The order of the checks matters. An error wins over a value, and a running fetch that still
    // carries a value falls through to showData(), so the graph stays up unless a failure was
    // showing.
    const ts::AsyncValue<GraphData> value = m_container.read(graphDataProvider);
    if (const ts::AsyncError *error = value.error(); error && value.hasError()) {
        m_failure = error->exception;
        showFailure(error->exception);
        return;
    }
    // A fetch again after a failure keeps the failure until it ends.
    if (value.isLoading() && m_failure)
        return;
    if (!value.hasValue()) {
        showLoading();
        return;
    }
    m_failure.reset();
    showData(value.value());
}

void KnowledgeGraphView::showLoading()
{
    // m_shown starts as loading before there is a body, so m_current is checked as well; without
    // it the first placeholder would never be made.
    if (m_shown == Shown::loading && m_current)
        return;
    m_shown = Shown::loading;
    setBodyWidget(new GraphLoadingView);
}

void KnowledgeGraphView::showFailure(const std::exception_ptr &error)
{
    m_shown = Shown::failure;
    // Retry only invalidates the provider. The new body comes from the watch on it, which runs
    // rebuild().
    auto *view = new feedback::ErrorView(error, [this] { m_container.invalidate(graphDataProvider); });
    view->setObjectName(QStringLiteral("graphFailure"));
    setBodyWidget(view);
}

void KnowledgeGraphView::showData(const GraphData &raw)
{
    const GraphData filtered = m_container.read(filteredGraphDataProvider);
    // The focus request is looked up in the raw graph, because the filters may be hiding the very
    // node that is asked for.
    applyPendingFocus(raw);
    if (!filtered.nodes().empty()) {
        // The layout session gets the graph before showCanvas() asks it for that graph's points.
        m_layout->schedule(filtered);
        showCanvas(filtered);
    } else {
        showEmpty(raw);
    }
}

void KnowledgeGraphView::showCanvas(const GraphData &filtered)
{
    m_shown = Shown::canvas;
    // The check is by identity, not by content. A rebuild for the same graph object, after a focus
    // request for example, keeps the model and the points instead of building the scene again.
    if (!m_model || !m_model->graph().isSameObject(filtered)) {
        m_model = std::make_shared<const GraphSceneModel>(filtered);
        m_points = m_layout->pointsFor(filtered);
    }
    m_canvas->setSelectedKey(m_selectedKey);
    m_stack->setScene(m_model, m_points);
    m_stack->header()->setSelectedKey(m_selectedKey);
    setBodyWidget(m_canvasRow);
}

void KnowledgeGraphView::showEmpty(const GraphData &raw)
{
    const bool hasItems = !raw.nodes().empty();
    // True only if the lack of links explains the empty graph: there are items, no edge at all,
    // every kind is switched on and weak links are off. With 5 items and 0 edges it holds; switch
    // one kind off and it is false, as the filter may then be the cause.
    const bool nothingConnected = hasItems && raw.edges().empty()
                                  && m_container.read(graphFiltersProvider).size() == kGraphKindCount
                                  && !m_container.read(graphShowWeakProvider);
    const GraphEmptyTexts texts = graphEmptyTexts(hasItems, nothingConnected);
    // The title stands for the whole state here: the same title keeps the widget, a different one
    // builds it again.
    if (m_shown == Shown::empty && m_empty && m_empty->view()->titleLabel()->text() == texts.title)
        return;
    m_shown = Shown::empty;
    GraphHeaderActions actions;
    actions.fitAll = [this] { fitAll(); };
    actions.back = [this] { m_walk->walkBack(); };
    actions.viewMode = [this](models::GraphViewMode mode) { m_walk->setGraphViewMode(mode); };
    actions.focus = [this](const QString &key) { m_walk->focusGraphEntity(key); };
    auto *header = new GraphHeaderCard(m_container, std::move(actions));
    header->setData(m_container.read(filteredGraphDataProvider));
    m_empty = new GraphEmptyState(hasItems, nothingConnected, [this] { showEverything(m_container); }, header);
    setBodyWidget(m_empty);
}

void KnowledgeGraphView::applyPendingFocus(const GraphData &raw)
{
    // Runs in two steps: the node is looked up now, and the units are changed after the frame,
    // outside the rebuild that led here. m_lastHandledFocus keeps further rebuilds in between from
    // queueing the same request twice.
    const std::optional<QString> request = m_container.read(graphFocusEntityProvider);
    // A request while an item is selected is handed over too: the selection moves to it, so
    // every request is used up and the way back to the workspace stays open.
    if (!request || request == m_lastHandledFocus)
        return;
    const GraphNode *node = raw.nodeForKey(*request);
    const std::optional<QString> nodeKey = node ? std::optional(node->key()) : std::nullopt;
    m_lastHandledFocus = request;
    lifecycle::afterFrame(this, [this, request, nodeKey] {
        if (!isVisible())
            return;
        // Forgotten again so that a later request for the same entity counts as new.
        m_lastHandledFocus.reset();
        // Another request may have replaced this one in the meantime; it is left alone, since it
        // gets a pass of its own.
        if (m_container.read(graphFocusEntityProvider) != request)
            return;
        // The entity isn't in the graph. The request is still used up, and the selection stays as
        // it was.
        if (!nodeKey) {
            m_container.notifier(graphFocusEntityProvider).set(std::nullopt);
            return;
        }
        // The kind is the part before the first colon: "note:12" gives "note". It is toggled only
        // when missing from the filters, because a toggle of a kind already shown would hide the
        // node.
        const QString kind = request->section(QLatin1Char(':'), 0, 0);
        if (!m_container.read(graphFiltersProvider).contains(kind))
            m_container.notifier(graphFiltersProvider).toggleKind(kind);
        m_container.notifier(graphContextEntityProvider).set(request);
        m_container.notifier(graphFocusEntityProvider).set(std::nullopt);
        // Remembered because the node may have no position yet, for instance when its kind has
        // just been switched on. layoutSnapshot() tries again with each snapshot until there is
        // one.
        m_pendingCentre = nodeKey;
        setSelectedKey(nodeKey);
        m_container.notifier(graphSelectedNodeProvider).set(nodeKey);
        centreOnPendingFocus();
    });
}

void KnowledgeGraphView::setSelectedKey(std::optional<QString> key)
{
    // Brings the view's copy, the canvas and the header to the same key. It doesn't write
    // graphSelectedNodeProvider; applyPendingFocus() does that itself.
    if (key == m_selectedKey)
        return;
    m_selectedKey = std::move(key);
    m_canvas->setSelectedKey(m_selectedKey);
    if (header())
        header()->setSelectedKey(m_selectedKey);
}

void KnowledgeGraphView::layoutSnapshot()
{
    if (!m_model)
        return;
    // The points are asked for the model's own graph, so the scene never pairs one graph's nodes
    // with another's places.
    m_points = m_layout->pointsFor(m_model->graph());
    m_stack->setScene(m_model, m_points);
    m_camera->onSnapshot(m_points, m_layout->isSettled());
    centreOnPendingFocus();
}

void KnowledgeGraphView::centreOnPendingFocus()
{
    // Without a position the key stays pending. Once there is one, it is cleared before the
    // deferred step, so the next snapshot doesn't queue a second centring.
    if (!m_pendingCentre || !m_layout->positionOf(*m_pendingCentre))
        return;
    const QString key = *m_pendingCentre;
    m_pendingCentre.reset();
    lifecycle::afterFrame(this, [this, key] {
        if (isVisible())
            centreOnNode(key);
    });
}

void KnowledgeGraphView::centreOnNode(const QString &key)
{
    if (const std::optional<QPointF> at = m_layout->positionOf(key))
        m_camera->centreOn(*at);
}

void KnowledgeGraphView::fitAll()
{
    // With no points there is nothing to fit, and no haptic pretends otherwise.
    if (m_points.isEmpty())
        return;
    m_camera->resetFitMarks();
    m_camera->fitAll(m_points);
    interaction::haptics::impact();
}

void KnowledgeGraphView::openFind()
{
    // The picker may stay open longer than the screen lives. The guard is taken before the wait
    // and tested first afterwards, so `view` is not touched once the screen is gone.
    const auto alive = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> picking =
        showGraphFindPicker(this, m_container.read(filteredGraphDataProvider), m_selectedKey, QStringLiteral("item"));
    toolkit::async::runDetached(
        [](QCoro::Task<std::optional<QString>> picking, toolkit::async::Lifetime::Guard alive,
           KnowledgeGraphView *view) -> QCoro::Task<> {
            const std::optional<QString> chosen = co_await std::move(picking);
            if (alive && chosen && view->isVisible())
                view->m_walk->focusGraphEntity(*chosen);
        }(std::move(picking), alive, this),
        QStringLiteral("[graph] find"));
}

void KnowledgeGraphView::onEscape()
{
    // One press does one thing. With history it only walks back; the selection is cleared by a
    // press that finds the history empty.
    if (!m_container.read(graphWalkProvider).history.isEmpty()) {
        m_walk->walkBack();
        return;
    }
    if (m_selectedKey)
        m_walk->applyScopeForKey(std::nullopt);
}

void KnowledgeGraphView::updateViewport()
{
    m_camera->setViewportSize(QSizeF(m_canvas->size()));
}

bool KnowledgeGraphView::eventFilter(QObject *watched, QEvent *event)
{
    // The canvas can change size while this widget doesn't, so the camera follows the canvas's own
    // resize events. The event is passed on, and the canvas still handles it.
    if (watched == m_canvas && event->type() == QEvent::Resize)
        updateViewport();
    return QWidget::eventFilter(watched, event);
}

void KnowledgeGraphView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize windowSize = window() ? window()->size() : size();
    // Only a change of the window's size fits the graph again. The first resize just records the
    // size, and a change inside the window, such as the top bar appearing, leaves the camera's
    // view alone. From 1200 by 800 to 1000 by 800 it refits.
    if (m_lastWindowSize && *m_lastWindowSize != windowSize) {
        // After the new size has reached the canvas.
        lifecycle::afterFrame(this, [this] {
            updateViewport();
            m_camera->refitOnResize(m_points);
        });
    }
    m_lastWindowSize = windowSize;
}

void KnowledgeGraphView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_layout->resume();
    const toolkit::router::Router *router = toolkit::router::routerOf(this);
    // The button's parent is the top bar, as the row layout reparented it. The bar shows only if
    // the router has a page to go back to, which is asked again on each show.
    if (QWidget *bar = m_back->parentWidget())
        bar->setVisible(router && router->canPop());
    // The shortcuts need the focus inside the screen, so it is taken here unless the screen or one
    // of its children already has it.
    lifecycle::afterFrame(this, [this] {
        if (isVisible() && !hasFocus() && !isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
    });
}

void KnowledgeGraphView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace graph
