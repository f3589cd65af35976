/*
 * Folds a body widget away under a painted header, with one progress value from 0 to 1 behind the
 * chevron's angle, the size hint and the body's visibility. A tap changes nothing here by itself:
 * it calls the owner's callback, and the section moves once the owner passes inputs with the other
 * expanded flag. That starts the animation, whose steps update the progress and lay out the header
 * and body again.
 */
#include "app/components/display/ui/collapsible_option_section.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVariantAnimation>

#include <cmath>

namespace display {

namespace {

constexpr int kHeaderMin = 40;
constexpr int kChevronRoom = 24;

} // namespace

// The body must not be null, as it is used right away. The progress is initialised from m_inputs,
// which works because m_inputs is declared before it in the class.
CollapsibleOptionSection::CollapsibleOptionSection(Inputs inputs, QWidget *body, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_header(new interaction::Pressable(nullptr, this)), m_body(body),
      m_animation(new QVariantAnimation(this)), m_progress(m_inputs.expanded ? 1 : 0)
{
    setObjectName(QStringLiteral("collapsibleOptionSection"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setMinimumTarget(0);
    m_header->setOnTap([this] {
        if (m_inputs.onToggle)
            m_inputs.onToggle();
    });
    // The section becomes the body's parent and so its owner. Qt hides a widget when its parent
    // changes; place() decides later whether it shows.
    m_body->setParent(this);
    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        place();
    });
    // Passes a copy of the inputs already held, so the expanded flag counts as unchanged: the
    // labels are set and the parts placed without an animation.
    setInputs(m_inputs);
}

void CollapsibleOptionSection::setInputs(Inputs inputs)
{
    // Compared before the move below replaces the old flag. A new title or value alone leaves a
    // running animation undisturbed.
    const bool changed = inputs.expanded != m_inputs.expanded;
    m_inputs = std::move(inputs);
    m_header->setLabel(m_inputs.title + QStringLiteral(", ") + m_inputs.value);
    m_header->setAccessibleDescription(m_inputs.expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    if (changed) {
        m_animation->stop();
        // Starts from the current progress, so a section toggled back halfway returns from there.
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(m_inputs.expanded ? 1.0 : 0.0);
        lifecycle::playOrSettle(*m_animation);
    }
    place();
}

int CollapsibleOptionSection::headerHeight() const
{
    // Room for two lines of the value.
    return std::max(kHeaderMin, 2 * fontMetrics().lineSpacing() + 12);
}

namespace {

// A body without a layout has no size hint of its own, only its minimum.
int bodyHeightOf(const QWidget *body)
{
    return std::max({body->sizeHint().height(), body->minimumSizeHint().height(), body->minimumHeight()});
}

} // namespace

// Grows with the progress: a body of 150 at 0.5 adds 75 below the header.
QSize CollapsibleOptionSection::sizeHint() const
{
    const int body = int(std::ceil(bodyHeightOf(m_body) * m_progress));
    return {280, headerHeight() + body};
}

void CollapsibleOptionSection::place()
{
    const int header = headerHeight();
    m_header->setGeometry(0, 0, width(), header);
    const int full = bodyHeightOf(m_body);
    const int shown = int(std::ceil(full * m_progress));
    // Revealed from the top: the body keeps its height and shows what the section's height allows.
    m_body->setGeometry(0, header, width(), full);
    // A body closed completely is hidden, so its controls cannot take the keyboard focus.
    m_body->setVisible(shown > 0);
    updateGeometry();
    update();
}

void CollapsibleOptionSection::resizeEvent(QResizeEvent *)
{
    place();
}

void CollapsibleOptionSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const int header = headerHeight();
    QFont titleFont = font();
    titleFont.setWeight(QFont::Medium);
    painter.setFont(titleFont);
    painter.setPen(colors.text);
    const QRect titleRect(12, 0, width() / 2 - 12, header);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(m_inputs.title, Qt::ElideRight, titleRect.width()));
    painter.setFont(font());
    painter.setPen(colors.textMuted);
    // The value takes the right half, short of the chevron: at a width of 280 it runs from 140 to
    // 248, and the chevron is centred at 264.
    const QRect valueRect(width() / 2, 6, width() / 2 - kChevronRoom - 8, header - 12);
    painter.drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, m_inputs.value);
    painter.save();
    painter.translate(width() - kChevronRoom / 2.0 - 4, header / 2.0);
    painter.rotate(90 * m_progress); // a quarter turn while expanded
    painter.setPen(QPen(colors.textMuted, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(-2, -4), QPointF(2, 0), QPointF(-2, 4)}));
    painter.restore();
}

} // namespace display
