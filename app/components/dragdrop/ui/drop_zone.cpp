/*
 * Shows an empty area's label, icon and outline in an idle or an active look. Hovering reaches
 * setActive through the drop target's callback; setActive starts the highlight's animation and
 * calls rebuild, which applies the rest at once. The body widget paints whatever outline rebuild
 * last stored in m_outline, and a palette change runs rebuild again without touching the state.
 */
#include "app/components/dragdrop/ui/drop_zone.h"

#include "app/components/dragdrop/ui/drop_highlight.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace dragdrop {

// Draws the zone's outline under its centred column.
class DropZoneBody final : public QWidget {
public:
    explicit DropZoneBody(DropZone *zone) : m_zone(zone) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_zone->m_outline.paint(painter, size());
    }

private:
    DropZone *m_zone;
};

DropZone::DropZone(const QString &idleLabel, QWidget *parent) : QWidget(parent), m_idleLabel(idleLabel)
{
    setObjectName(QStringLiteral("dropZone"));
    m_body = new DropZoneBody(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    // This stretch and the one after the label share the spare height, which keeps icon and label
    // centred.
    column->addStretch(1);
    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    m_icon = icon;
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_label = new theme::TextLabel(idleLabel, theme::TextStyle{12, 500, 0, 1.3, {}});
    m_label->setAlignment(Qt::AlignCenter);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_body->setMinimumHeight(64);

    // The values are radius 10, padding 12 and margin 0, with no idle colours and no fixed width,
    // so the body sits 12 px inside the highlight's box.
    m_highlight = new DropHighlight(m_body, DropHighlightStyle{10, 12, 0, {}, {}, {}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_highlight);
    // Comes last because it uses the label, the icon and the body made above.
    rebuild();
}

void DropZone::setActive(bool active)
{
    if (active == m_active)
        return;
    // Has to change before rebuild, which picks colours, text and icon from it.
    m_active = active;
    m_highlight->setActive(active);
    rebuild();
}

void DropZone::acceptDrops(Resolve resolve, ApplyDrop drop)
{
    // Calling this again replaces the target, so the zone never has two receivers over it; on the
    // first call the pointer is null and the delete does nothing.
    delete m_target;
    m_target = new DropTargetArea(this, std::move(resolve), std::move(drop),
                                  [this](bool hovering) { setActive(hovering); });
}

QString DropZone::text() const
{
    return m_label->text();
}

bool DropZone::showsIcon() const
{
    // isVisible also depends on the ancestors, so this is false while the zone itself is not on
    // screen, even when active.
    return m_icon->isVisible();
}

void DropZone::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The label's style, the pixmap and the outline hold colours computed earlier, so they have to
    // be made again from the new theme.
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

void DropZone::rebuild()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor tone = m_active ? colors.accent : colors.textFaint;
    // A new outline painter per change; it keeps the old one's path and repaints on colour only.
    DropZoneOutline next(m_active ? colors.accent : colors.border);
    // The comparison needs the outline still on screen, so m_outline is replaced only afterwards.
    if (next.shouldRepaint(m_outline)) {
        ++m_outlineRepaints;
        m_body->update();
    }
    m_outline = next;
    theme::TextStyle style = m_label->style();
    style.color = tone;
    m_label->setStyle(style);
    m_label->setText(m_active ? QStringLiteral("Drop here") : m_idleLabel);
    // The cast holds because the constructor stores a QLabel in m_icon.
    auto *icon = static_cast<QLabel *>(m_icon);
    icon->setPixmap(icons::pixmap(kDropGlyph, 20, colors.accent, devicePixelRatioF()));
    icon->setVisible(m_active);
}

} // namespace dragdrop
