#pragma once
// The window's overlay stack: one layer over a window's content that holds the open surfaces
// (popovers, dialogs, sheets) bottom to top. Each surface keeps the keyboard focus inside itself,
// gives it back to what had it when it closes, and closes on Escape only when it is the topmost.

#include "app/components/lifecycle/ui/departure.h"
#include "app/components/overlay/state/popover_layout.h"
#include "app/components/overlay/ui/surface_intent.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace overlay {

class Surface;

// The value a surface was closed with; none when it was dismissed.
using SurfaceResult = std::optional<QVariant>;
// Builds the content of a surface; the surface is the view context inside it.
using ContentBuilder = std::function<QWidget *(Surface &surface)>;

// The shared surface animation (the theme's surface motion): forward with the quick-settle
// curve, back with it flipped.
[[nodiscard]] QEasingCurve surfaceCurve();
[[nodiscard]] QEasingCurve surfaceCurveFlipped();

class OverlayStack final : public QWidget {
    Q_OBJECT
public:
    // The stack over the window of `context`, made on first use.
    [[nodiscard]] static OverlayStack *of(QWidget *context);
    // The stack over the window of `context`, or null when none was made.
    [[nodiscard]] static OverlayStack *existing(const QWidget *context);

    ~OverlayStack() override;

    // Open surfaces, bottom to top; closing ones are no longer listed.
    [[nodiscard]] QList<Surface *> surfaces() const;
    [[nodiscard]] Surface *top() const;

    // A panel that floats over the page while the user goes on typing there (the editor's slash
    // menu): taken over as a child of the stack, it takes no focus and leaves the pointer outside
    // its rectangle to the page below. It stays on the stack until it is deleted.
    void addFloating(QWidget *panel);
    [[nodiscard]] QList<QWidget *> floatingPanels() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OverlayStack(QWidget *window);
    friend class Surface;
    void push(Surface *surface);
    // Over the whole window, above its other children, the entry at the top of the stack.
    void showOnTop(QWidget *entry);
    void remove(Surface *surface);
    void hideWhenEmpty();
    // Hidden with nothing on it; with floating panels only, the pointer reaches the page outside them.
    void updateCover();

    QList<QPointer<Surface>> m_surfaces;
    QList<QPointer<QWidget>> m_floating;
};

struct SurfaceSetup {
    SurfacePresentation presentation = SurfacePresentation::dialog;
    bool barrierDismissible = true;
    // Dialogs: draw the dialog card around the content and keep it to this width.
    bool card = false;
    double dialogMaxWidth = 560;
    // Popovers: anchor, side and size.
    SurfaceOptions options;
};

class Surface final : public QWidget {
    Q_OBJECT
public:
    // Opens a surface over the window of `context`; null when there is no context.
    static Surface *open(QWidget *context, const SurfaceSetup &setup, const ContentBuilder &builder);
    // The surface a widget sits in, or null.
    [[nodiscard]] static Surface *of(const QWidget *widget);

    ~Surface() override;

    [[nodiscard]] SurfacePresentation presentation() const { return m_setup.presentation; }
    [[nodiscard]] const SurfaceSetup &setup() const { return m_setup; }
    [[nodiscard]] QWidget *card() const { return m_card; }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] bool isOpen() const { return !m_finished; }
    // Animation progress 0 … 1 (1: fully shown).
    [[nodiscard]] qreal progress() const { return m_progress; }
    // Where the card ends up once the entry animation has run.
    [[nodiscard]] QRect restingCardGeometry() const { return m_restingCard; }
    [[nodiscard]] const PopoverLayout &popoverLayout() const { return m_layout; }
    [[nodiscard]] const PopoverPlacement &placement() const { return m_placement; }

    void close(const QVariant &value);
    void dismiss();
    // Calls back once with the result when the surface closes (at once if it already has).
    void onClosed(std::function<void(const SurfaceResult &)> callback);
    // Completes with the result when the surface closes.
    [[nodiscard]] QCoro::Task<SurfaceResult> result();
    // Where the focus goes when the surface opens; default the first tab stop of the content.
    void setInitialFocus(QWidget *widget);
    void relayout();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CloseState {
        bool done = false;
        SurfaceResult value;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct CloseAwaiter {
        std::shared_ptr<CloseState> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        SurfaceResult await_resume() const { return state->value; }
    };
    static QCoro::Task<SurfaceResult> awaitClose(std::shared_ptr<CloseState> state);

    Surface(OverlayStack *stack, const SurfaceSetup &setup);
    void finish(SurfaceResult result);
    void deliver(const SurfaceResult &result);
    void setProgress(qreal progress);
    void applyProgress();
    void takeFocus();
    [[nodiscard]] QSize cardSizeWithin(const QSize &max) const;

    QPointer<OverlayStack> m_stack;
    SurfaceSetup m_setup;
    QWidget *m_card = nullptr;
    QWidget *m_content = nullptr;
    QPointer<QWidget> m_initialFocus;
    QPointer<QWidget> m_restoreFocus;
    QVariantAnimation *m_animation = nullptr;
    qreal m_progress = 0;
    QRect m_restingCard;
    PopoverLayout m_layout;
    PopoverPlacement m_placement;
    bool m_finished = false;
    bool m_relayingOut = false;
    std::vector<std::function<void(const SurfaceResult &)>> m_callbacks;
    std::shared_ptr<CloseState> m_closeState = std::make_shared<CloseState>();
    lifecycle::Departure m_departure; // last

    friend class OverlayStack;
};

} // namespace overlay
