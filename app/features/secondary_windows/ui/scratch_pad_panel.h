#pragma once
// The scratch pad inside the main window while it is shown: a card in the bottom corner of the
// content holding the pad's body, with its title, "Pop out" (the scratch-pad window, opened or
// brought forward) where there is a window set, and close, which hides it.

#include "toolkit/state/container.h"

#include <QWidget>

namespace secondary_windows {

class ScratchPadPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 320;
    static constexpr int kMargin = 16;

    explicit ScratchPadPanel(toolkit::state::Container &container, QWidget *parent = nullptr);

    // Where the card sits in a host of this size, kept clear of `bottomInset` at the bottom.
    [[nodiscard]] static QRect placement(QSize host, int bottomInset);

    [[nodiscard]] QWidget *popOutButton() const { return m_popOut; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }
    [[nodiscard]] class ScratchPadBody *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_popOut = nullptr;
    QWidget *m_close = nullptr;
    class ScratchPadBody *m_body = nullptr;
};

} // namespace secondary_windows
