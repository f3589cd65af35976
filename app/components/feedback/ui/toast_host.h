#pragma once
// Draws the toast of `currentToastProvider` over a window: one card, centred, at most 400 px
// wide, kept from the side edges and above whatever the bottom bar takes (the bottom-bar offset
// unit) by the theme's toast insets. A new toast replaces the shown one at once (no queue, no
// exit animation for the old one).

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/feedback/ui/toast_view.h"

#include "toolkit/state/watch.h"

#include <QPointer>
#include <QWidget>

namespace feedback {

class ToastHost final : public QWidget {
public:
    static constexpr int kMaxWidth = 400;

    // Becomes a child of `window` and follows its size.
    ToastHost(QWidget *window, toolkit::state::Container &container);
    ~ToastHost() override;

    // The height the bottom bar keeps free at the window's bottom, as its unit last said.
    [[nodiscard]] int bottomOffset() const { return m_bottomOffset; }
    // A keyboard or safe-area inset at the bottom, added to the bar's height.
    void setBottomInset(int pixels);

    [[nodiscard]] ToastView *view() const { return m_view; }
    // The card's width in a window this wide, and where it rests with that height.
    [[nodiscard]] int cardWidth(int windowWidth) const;
    [[nodiscard]] QRect restingRect(QSize window, int cardHeight, int bottomSpace) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void present(const std::optional<ToastMessage> &toast);
    void setBottomOffset(int pixels);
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
