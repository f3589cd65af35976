/*
 * Stacks an optional mark, a title and a word-wrapped message in one centred column and paints a
 * dashed rounded outline around them. The constructor takes margins and spacing from the theme
 * once; the message's style is set again on a style or palette change, and the outline's colour
 * and radius are read at every paint.
 */
#include "app/features/panels/ui/upcoming_card.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace panels {

UpcomingCard::UpcomingCard(QWidget *mark, const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("upcomingCard"));
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(tokens.spacing.xl, tokens.spacing.xxl, tokens.spacing.xl, tokens.spacing.xxl);
    column->setSpacing(tokens.spacing.md);
    if (mark)
        column->addWidget(mark, 0, Qt::AlignHCenter);
    m_title = new theme::TextLabel(title, theme::TextStyle{15, 600, 0, 1.35, {}}, this);
    m_title->setObjectName(QStringLiteral("upcomingTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    // A hidden widget takes neither height nor spacing in the column, so without a title the
    // message moves up. setTexts repeats the test, as a title may come or go later.
    m_title->setVisible(!title.isEmpty());
    column->addWidget(m_title);
    m_message = new theme::TextLabel(message, tokens.text.emptyStateBody, this);
    m_message->setObjectName(QStringLiteral("upcomingMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_message);
}

void UpcomingCard::setTexts(const QString &title, const QString &message)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_message->setText(message);
}

void UpcomingCard::changeEvent(QEvent *event)
{
    // The message's role carries the palette's colour: another theme, another colour.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        m_message->setStyle(theme::tokensOf(this).text.emptyStateBody);
    QWidget::changeEvent(event);
}

void UpcomingCard::paintEvent(QPaintEvent *)
{
    // Dashed: a place that will hold something.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::appColorsOf(this).borderStrong, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    const qreal radius = theme::tokensOf(this).radii.large;
    // The pen is 1 wide and centred on the path, so the half-pixel inset keeps the stroke inside
    // the widget: 200 by 100 is outlined from 0.5 to 199.5 and from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace panels
