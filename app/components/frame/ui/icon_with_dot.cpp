/*
 * Draws an icon and, over its corner, a dot that is a child of the icon's parent rather than of
 * the icon. Since Qt does not move or hide siblings together, the widget's own move, show, hide
 * and resize events all lead to placeDot(), and a change of parent leads through attachDot() to
 * it.
 */
#include "app/components/frame/ui/icon_with_dot.h"

#include "app/components/theme/ui/app_colors.h"

#include <QEvent>
#include <QPainter>

namespace frame {

namespace {

class Dot final : public QWidget {
public:
    explicit Dot(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("iconDot"));
        setFixedSize(IconWithDot::kDotSize, IconWithDot::kDotSize);
        // The dot overlaps the icon's corner, so clicks there must fall through to what lies
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::appColorsOf(this).text);
        p.drawEllipse(QRectF(rect()));
    }
};

} // namespace

IconWithDot::IconWithDot(QWidget *icon, bool dot, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_dot(dot)
{
    m_icon->setParent(this);
    m_icon->move(0, 0);
    m_icon->show();
    setSizePolicy(m_icon->sizePolicy());
    // While the base class is being constructed, events do not reach this class's event(), so a
    // parent given here needs this first call.
    attachDot();
}

IconWithDot::~IconWithDot()
{
    // The dot belongs to the parent, which may outlive this.
    delete m_dotView.data();
}

void IconWithDot::setDot(bool dot)
{
    if (dot == m_dot)
        return;
    m_dot = dot;
    placeDot();
}

QSize IconWithDot::sizeHint() const
{
    return m_icon->sizeHint();
}

QSize IconWithDot::minimumSizeHint() const
{
    return m_icon->minimumSizeHint();
}

bool IconWithDot::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        attachDot();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        placeDot();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void IconWithDot::resizeEvent(QResizeEvent *)
{
    m_icon->setGeometry(rect());
    placeDot();
}

void IconWithDot::attachDot()
{
    QWidget *host = parentWidget();
    if (!host) {
        // Alone, the dot draws inside the icon's own box.
        host = this;
    }
    if (!m_dotView)
        m_dotView = new Dot(host);
    else if (m_dotView->parentWidget() != host)
        m_dotView->setParent(host);
    // setParent() hides a widget, so a dot that changed parent is shown again from here.
    placeDot();
}

void IconWithDot::placeDot()
{
    if (!m_dotView)
        return;
    QWidget *host = m_dotView->parentWidget();
    const QPoint topRight = host == this ? QPoint(width(), 0) : geometry().topLeft() + QPoint(width(), 0);
    // For an icon 24 wide at (10, 10), topRight is (34, 10) and the 6 px dot goes to (30, 8), 2 px
    // past both edges.
    m_dotView->move(topRight.x() + kDotOutside - kDotSize, topRight.y() - kDotOutside);
    // Asks about visibility relative to the host, so a host that is itself still hidden does not
    // switch the dot off.
    m_dotView->setVisible(m_dot && (host == this || isVisibleTo(host)));
    m_dotView->raise();
}

} // namespace frame
