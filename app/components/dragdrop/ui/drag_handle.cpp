/*
 * Draws a focusable grip and wraps it, for rows that can be reordered, in a handle that fades in
 * and out. The wrapper attaches a drag source to the grip; when a press there becomes a drag, its
 * callback asks the owner for the payload of the current index and chooses the widget to picture.
 * A handle that is not shown, has no callback or gets no payload starts nothing.
 */
#include "app/components/dragdrop/ui/drag_handle.h"

#include "app/components/dragdrop/ui/fade_visibility.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace dragdrop {

namespace {

// A grip is read as the control it is, by its label ("Reorder this tab").
QAccessibleInterface *handleFactory(const QString &, QObject *object)
{
    if (auto *handle = qobject_cast<DragHandle *>(object))
        return new QAccessibleWidget(handle, QAccessible::Button);
    // Null lets Qt go on to the other installed factories.
    return nullptr;
}

} // namespace

DragHandle::DragHandle(int iconSize, const QString &label, QWidget *parent)
    : QWidget(parent), m_iconSize(iconSize)
{
    // The factory serves the whole process, so the static installs it once however many grips are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(handleFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("dragHandle"));
    setCursor(Qt::OpenHandCursor);
    // Tab reaches the grip, but a click on it does not move the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DragHandle::sizeHint() const
{
    // With a touch target of 40, an 18 px icon gives a 40 x 40 widget and the glyph is drawn 11 px
    // in.
    const int side = std::max(m_iconSize, interaction::touchTargetSize(this));
    return {side, side};
}

void DragHandle::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    const QPixmap glyph = icons::pixmap(kGlyph, m_iconSize, colors.textFaint, devicePixelRatioF());
    const QSize size = glyph.deviceIndependentSize().toSize();
    painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                       glyph);
    if (const auto outline = interaction::focusOutlineDecoration(this, hasFocus(), 4))
        interaction::paintOutline(painter, rect(), *outline);
}

void DragHandle::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void DragHandle::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

ReorderHandle::ReorderHandle(toolkit::state::Container &container, int index, PayloadFor payloadFor,
                             const QString &label, QWidget *parent)
    : QWidget(parent), m_index(index), m_payloadFor(std::move(payloadFor))
{
    setObjectName(QStringLiteral("reorderHandle"));
    m_handle = new DragHandle(18, label);
    m_fade = new FadeVisibility(m_handle, true, std::chrono::milliseconds(120), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_fade);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // m_index is read when a drag starts, so setIndex takes effect from the next drag.
    new DragSource(m_handle, container, [this](QPoint) -> std::optional<DragStart> {
        if (!isShown() || !m_payloadFor)
            return std::nullopt;
        std::optional<Payload> payload = m_payloadFor(m_index);
        if (!payload)
            return std::nullopt;
        // No hot spot is given, so the drag source maps the press with mapTo: the row must be the
        // grip or one of its ancestors.
        QWidget *row = m_row ? m_row.data() : parentWidget();
        return DragStart{std::move(*payload), row ? row : m_handle, QRect(), 8};
    });
}

void ReorderHandle::setShown(bool visible)
{
    m_fade->setShown(visible);
}

bool ReorderHandle::isShown() const
{
    return m_fade->isShown();
}

} // namespace dragdrop
