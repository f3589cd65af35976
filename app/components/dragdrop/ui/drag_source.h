#pragma once
// Makes a widget a place where drags start: a press on it becomes a drag by the drag recognizer's
// rule (4 px for a mouse, pen or trackpad; a 150 ms hold for a touch; or a hold of the source's
// own for every pointer), and then the window's drag layer takes over with the payload the owner
// gives for the pressed point.

#include "app/components/dragdrop/state/drag_recognizer.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "toolkit/time/clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace dragdrop {

struct DragStart {
    Payload payload;
    QWidget *picture = nullptr; // what the lifted card shows; the source when none
    QRect pictureRect;          // the part of it; all of it when empty
    qreal cornerRadius = 8;
    // Where the pointer holds the picture; needed for a picture that is not the source or one of
    // its parents (a chip made for the drag).
    std::optional<QPoint> hotSpot;
    // A picture made for the drag (a painted row as it rests), shown instead of a grab.
    std::optional<QPixmap> pixmap;
};

class DragSource final : public QObject {
public:
    // The drag for a press at this point of the source; none: nothing there drags.
    using Starter = std::function<std::optional<DragStart>(QPoint localPos)>;

    DragSource(QWidget *source, toolkit::state::Container &container, Starter starter);

    [[nodiscard]] DragRecognizer::Phase phase() const { return m_recognizer.phase(); }
    // Every pointer kind holds this long before dragging; none: the recognizer's own rule.
    void setHold(std::optional<std::chrono::milliseconds> hold) { m_recognizer.setHold(hold); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool takesPointer() const;
    void press(PointerKind kind, QPointF local, QPoint global);
    void move(QPointF local, QPoint global);
    void start(QPoint global);

    QPointer<QWidget> m_source;
    toolkit::state::Container &m_container;
    Starter m_starter;
    DragRecognizer m_recognizer;
    QPoint m_pressLocal;
    QPoint m_lastGlobal;
    toolkit::time::Timer m_hold;
};

} // namespace dragdrop
