#pragma once
// The scratch pad inside the main window while it is shown: a dimmed backdrop over the content
// that closes it when clicked, and on it a card holding the pad's body, with its title (the
// header, dragged to move the card), "Pop out" (the scratch-pad window, opened or brought
// forward) where there is a window set, and close, which hides it.

#include "toolkit/state/container.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

namespace secondary_windows {

class ScratchPadPanel final : public QWidget {
    Q_OBJECT
public:
    explicit ScratchPadPanel(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *card() const { return m_card; }
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] QWidget *popOutButton() const { return m_popOut; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }
    [[nodiscard]] class ScratchPadBody *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(bool animated);

    toolkit::state::Container &m_container;
    QWidget *m_card = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_popOut = nullptr;
    QWidget *m_close = nullptr;
    class ScratchPadBody *m_body = nullptr;
    QPropertyAnimation *m_motion = nullptr;
    std::optional<QPointF> m_offset;
    std::optional<QPointF> m_dragFrom;
};

} // namespace secondary_windows
