#pragma once
// Draws the toast of `currentToastProvider` over a window: one card, centred, at most 400 px
// wide, 16 px from the side edges and 24 px above whatever the bottom bar takes. A new toast
// replaces the shown one at once (no queue, no exit animation for the old one).

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/feedback/ui/toast_view.h"

#include "toolkit/state/watch.h"

#include <QPointer>
#include <QWidget>

namespace feedback {

class ToastHost final : public QWidget {
public:
    static constexpr int kSideMargin = 16;
    static constexpr int kBottomGap = 24;
    static constexpr int kMaxWidth = 400;

    // Becomes a child of `window` and follows its size.
    ToastHost(QWidget *window, toolkit::state::Container &container);
    ~ToastHost() override;

    // The height the bottom bar keeps free at the window's bottom (0 when there is none).
    void setBottomOffset(int pixels);
    [[nodiscard]] int bottomOffset() const { return m_bottomOffset; }
    // A keyboard or safe-area inset at the bottom; the larger of the two counts.
    void setBottomInset(int pixels);

    [[nodiscard]] ToastView *view() const { return m_view; }
    // The card's width in a window this wide, and where it rests with that height.
    [[nodiscard]] static int cardWidth(int windowWidth);
    [[nodiscard]] static QRect restingRect(QSize window, int cardHeight, int bottomSpace);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void present(const std::optional<ToastMessage> &toast);
    void dropView();
    void place();
    void runUndo(const ToastAction &action);

    QWidget *m_window;
    toolkit::state::Container &m_container;
    QPointer<ToastView> m_view;
    int m_bottomOffset = 0;
    int m_bottomInset = 0;
    toolkit::state::Watch m_watch;
};

} // namespace feedback
