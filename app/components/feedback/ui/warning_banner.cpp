/*
 * Lays out a warning glyph, a text and an optional trailing widget in one row, and paints
 * translucent amber behind them. The constructor fixes the layout for good, so full width or
 * inline cannot change later. Colours stay live: restyle() looks up the text colour again on every
 * show and on style or palette changes, while paintEvent() reads its corner radius as it draws.
 */
#include "app/components/feedback/ui/warning_banner.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace feedback {

namespace {

constexpr int kWarningIconSize = 14;
constexpr qreal kFillAlpha = 0.14;
constexpr qreal kLineAlpha = 0.35;

// The constant carries no alpha byte; fromRgb() makes the colour opaque and the wanted alpha is
// set afterwards.
QColor amberAt(qreal alpha)
{
    QColor color = QColor::fromRgb(kWarningAmber);
    color.setAlphaF(float(alpha));
    return color;
}

// Handed to the glyph as a function and also used by restyle(), so icon and text share the theme's
// amber, unlike the fixed amber of the fill.
QColor amberText(const QWidget *widget)
{
    return theme::appColorsOf(widget).amber;
}

} // namespace

WarningBanner::WarningBanner(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_icon(inputs.icon), m_topInset(inputs.fullWidth ? inputs.topInset : 0),
      m_fullWidth(inputs.fullWidth)
{
    setObjectName(QStringLiteral("warningBanner"));
    setAccessibleName(inputs.semanticsLabel);
    const theme::Tokens &tokens = theme::tokensOf(parent ? parent : this);
    QMargins padding = tokens.insets.statusRow;
    // The inset adds to the row's own padding: a padding of 8 and an inset of 24 give 32. Inline
    // banners have m_topInset at 0.
    padding.setTop(padding.top() + m_topInset);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padding);
    row->setSpacing(tokens.spacing.sm);
    // In full width the two equal stretches centre the row's content as a group. Inline there are
    // none; the text takes the spare width instead and pushes the trailing widget to the right
    // edge.
    if (m_fullWidth)
        row->addStretch(1);
    row->addWidget(new GlyphView(m_icon, kWarningIconSize, amberText, this), 0, Qt::AlignVCenter);
    m_text = new theme::TextLabel(inputs.text, tokens.text.statusLabel, this);
    m_text->setObjectName(QStringLiteral("warningBannerText"));
    m_text->setWordWrap(true);
    m_text->setMaxLines(2);
    // The label speaks for the strip.
    m_text->setAccessibleName(inputs.semanticsLabel);
    row->addWidget(m_text, m_fullWidth ? 0 : 1, Qt::AlignVCenter);
    if (inputs.trailing)
        row->addWidget(inputs.trailing, 0, Qt::AlignVCenter);
    if (m_fullWidth)
        row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    restyle();
}

QString WarningBanner::text() const
{
    return m_text->text();
}

void WarningBanner::restyle()
{
    m_text->setStyle(theme::tokensOf(this).text.statusLabel.withColor(amberText(this)));
}

void WarningBanner::showEvent(QShowEvent *event)
{
    // The banner may have been moved under another parent since its construction, so the style is
    // resolved again for where it now sits.
    restyle();
    QWidget::showEvent(event);
}

void WarningBanner::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        restyle();
    QWidget::changeEvent(event);
}

void WarningBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (m_fullWidth) {
        painter.fillRect(box, amberAt(kFillAlpha));
        // Drawn over the fill, so the two alphas add up on this row: 1 - 0.86 * 0.65 is about 0.44
        // amber.
        painter.fillRect(QRectF(0, box.height() - 1, box.width(), 1), amberAt(kLineAlpha));
        return;
    }
    const qreal radius = theme::tokensOf(this).radii.medium;
    painter.setPen(QPen(amberAt(kLineAlpha), 1));
    painter.setBrush(amberAt(kFillAlpha));
    // A 1 px pen is centred on its path; the half-pixel inset keeps the whole outline inside the
    // widget instead of having its outer half clipped.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace feedback
