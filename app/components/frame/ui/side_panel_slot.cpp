/*
 * Animates a widget's fixed width between 0 and the open width while its content stays laid out at
 * full width. New inputs go through apply(), which builds or hides the content and starts the
 * slide; each step of the slide calls setCurrent(), and its end calls settle(), which clears up
 * once the width is 0. During an animated close a snapshot is painted in place of the hidden
 * content.
 */
#include "app/components/frame/ui/side_panel_slot.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace frame {

SidePanelSlot::SidePanelSlot(Builder panel, Builder edge, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_buildPanel(std::move(panel)), m_buildEdge(std::move(edge)), m_inputs(inputs),
      m_slide(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &width) { setCurrent(width.toInt()); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] { settle(); });
    apply(false);
}

SidePanelSlot::~SidePanelSlot()
{
    // The animation must not write into a slot that is going away.
    m_slide->stop();
    disconnect(m_slide, nullptr, this, nullptr);
}

void SidePanelSlot::setInputs(Inputs inputs)
{
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    apply(!m_inputs.instant);
}

int SidePanelSlot::targetWidth() const
{
    return m_inputs.open ? fullWidth() : 0;
}

int SidePanelSlot::fullWidth() const
{
    // 279.6 becomes 280, and a negative width counts as 0.
    return std::max(0, int(std::lround(m_inputs.width)));
}

QSize SidePanelSlot::sizeHint() const
{
    return {m_current, m_content ? m_content->sizeHint().height() : 0};
}

QSize SidePanelSlot::minimumSizeHint() const
{
    return {m_current, 0};
}

void SidePanelSlot::apply(bool animate)
{
    const int target = targetWidth();
    // Closed, the slot lets the pointer through to nothing and the content leaves the focus chain.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_inputs.open);
    if (m_inputs.open) {
        m_leaving = QPixmap();
        if (target > 0 || m_inputs.keepBuilt)
            build();
        if (m_content)
            m_content->show();
    } else if (m_content && m_content->isVisible() && animate && m_current > 0) {
        // Slides out as it looked: the live content already takes no focus or input.
        m_leaving = m_content->grab();
        m_content->hide();
    } else if (m_content) {
        // Also reached when inputs change during a slide out: the content is hidden by then, so
        // the snapshot taken at the start stays in use.
        m_content->hide();
    }
    placeContent();

    m_slide->stop();
    if (!animate || m_current == target) {
        setCurrent(target);
        settle();
        return;
    }
    // Starts from the present width, so a slot reopened halfway through closing goes from 140 back
    // to 280 without a jump.
    m_slide->setStartValue(m_current);
    m_slide->setEndValue(target);
    lifecycle::playOrSettle(*m_slide, theme::tokensOf(this).motion.sidebar);
}

void SidePanelSlot::setCurrent(int width)
{
    // The second test lets the very first call through: m_current starts at 0, but a slot that
    // starts closed must still have its width fixed to 0.
    if (width == m_current && maximumWidth() == width)
        return;
    m_current = width;
    setFixedWidth(width);
    placeContent();
    update();
}

void SidePanelSlot::settle()
{
    // Clearing up during a slide would take away content or a snapshot still in use.
    if (m_slide->state() != QAbstractAnimation::Stopped)
        return;
    if (m_current != 0)
        return;
    m_leaving = QPixmap();
    if (!m_inputs.keepBuilt)
        dropContent();
    else if (m_content)
        m_content->hide();
    update();
}

void SidePanelSlot::build()
{
    if (m_content)
        return;
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("sidePanelContent"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_buildEdge) {
        m_edge = m_buildEdge();
        if (m_edge)
            row->addWidget(m_edge);
    }
    m_panel = m_buildPanel ? m_buildPanel() : nullptr;
    // The stretch gives the panel all the width the edge leaves.
    if (m_panel)
        row->addWidget(m_panel, 1);
    m_content = content;
    m_content->setVisible(m_inputs.open);
    placeContent();
}

void SidePanelSlot::dropContent()
{
    if (!m_content)
        return;
    // Takes the edge and panel with it, as the row made them its children. The QPointers then turn
    // null, which is what makes build() start afresh at the next opening.
    delete m_content.data();
}

void SidePanelSlot::placeContent()
{
    if (!m_content)
        return;
    const int full = fullWidth();
    m_content->setGeometry(panelContentX(m_inputs.alignment, m_current, full), 0, full, height());
}

void SidePanelSlot::resizeEvent(QResizeEvent *)
{
    placeContent();
}

void SidePanelSlot::paintEvent(QPaintEvent *)
{
    if (m_leaving.isNull())
        return;
    QPainter p(this);
    // The snapshot's logical width, 280 for 560 device pixels at ratio 2. It is used instead of
    // fullWidth() because the input width may have changed since the snapshot was taken.
    const int full = int(std::lround(m_leaving.width() / m_leaving.devicePixelRatio()));
    p.drawPixmap(panelContentX(m_inputs.alignment, m_current, full), 0, m_leaving);
}

} // namespace frame
