/*
 * Moves a still image of a row across the window as a widget of its own. The constructor does the
 * whole setup: it grabs the copy, shows the ghost and starts the controller. Each value then moves
 * the widget and sets the opacity it is painted with, and land ends the flight.
 */
#include "app/components/motion/ui/flying_ghost.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/entrance_rules.h"
#include "app/components/motion/state/motion_presets.h"

#include <QLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace motion {

FlyingGhost *FlyingGhost::launch(QWidget *context, QWidget *copy, QPoint start, QPoint end, int width,
                                 std::function<void()> done)
{
    if (!context || !copy || !ghostWanted(start, end)) {
        // The copy is owned from the call on, so a refused flight deletes it; done is not called
        // then.
        delete copy;
        return nullptr;
    }
    return new FlyingGhost(context->window(), copy, start, end, width, std::move(done));
}

FlyingGhost::FlyingGhost(QWidget *window, QWidget *copy, QPoint start, QPoint end, int width,
                         std::function<void()> done)
    : QWidget(window), m_start(start), m_end(end), m_done(std::move(done)),
      m_controller(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("flyingGhost"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    copy->setParent(this);
    // The copy may not have been laid out yet, so its height is worked out for the given width and
    // its layout run by hand before the grab.
    const int height = copy->hasHeightForWidth() ? copy->heightForWidth(width) : copy->sizeHint().height();
    copy->resize(width, std::max(1, height));
    if (QLayout *layout = copy->layout())
        layout->activate();
    m_image = copy->grab();
    copy->hide();
    setGeometry(QRect(start, copy->size()));
    // Over the page and over any open surface.
    show();
    raise();

    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toReal()); });
    connect(m_controller, &QVariantAnimation::finished, this, [this] { land(); });
    lifecycle::playOrSettle(*m_controller, linearController(kGhostDuration));
}

FlyingGhost::~FlyingGhost() = default;

void FlyingGhost::apply(qreal t)
{
    const GhostFrame frame = ghostAt(t, m_start, m_end);
    m_opacity = frame.opacity;
    move(frame.position.toPoint());
    update();
}

void FlyingGhost::land()
{
    if (m_landed)
        return;
    m_landed = true;
    hide();
    if (m_done) {
        const auto done = std::move(m_done);
        done();
    }
    // Deferred, because this runs inside the finished signal of a controller that is the ghost's
    // own child; deleting at once would destroy the sender while it emits.
    deleteLater();
}

void FlyingGhost::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(std::clamp(m_opacity, 0.0, 1.0));
    p.drawPixmap(0, 0, m_image);
}

} // namespace motion
