/*
 * Centres the product name and brings in a spinner beneath it only when the wait lasts. Showing
 * the page starts a one-shot timer, hiding it stops the timer, and the timeout reveals the spinner
 * and sets the flag that keeps later shows from starting the timer again.
 */
#include "app/features/navigation/ui/start_placeholder.h"

#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace navigation {

namespace {

constexpr qreal kSpinnerSize = 20;

} // namespace

StartPlaceholder::StartPlaceholder(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startPlaceholder"));
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *layout = new QVBoxLayout(this);
    // This stretch and the equal one at the end share the spare height, which keeps the name and
    // the spinner slot in the vertical middle.
    layout->addStretch(1);
    theme::TextStyle nameStyle = tokens.text.emptyStateTitle;
    nameStyle.size = 28;
    nameStyle.weight = 700;
    nameStyle.color = QColor(); // the palette's text, in either theme
    auto *name = new theme::TextLabel(QStringLiteral("Varnoset"), nameStyle, this);
    name->setObjectName(QStringLiteral("startPlaceholderName"));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addSpacing(tokens.spacing.lg);
    // The slot keeps the spinner's size whether it shows or not, so the name never moves.
    auto *slot = new QWidget(this);
    slot->setFixedSize(int(kSpinnerSize), int(kSpinnerSize));
    m_spinner = new loading::LoadingSpinner(kSpinnerSize, slot);
    m_spinner->setObjectName(QStringLiteral("startPlaceholderSpinner"));
    m_spinner->setLabel(QStringLiteral("Starting"));
    m_spinner->hide();
    layout->addWidget(slot, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    m_spinnerTimer.setSingleShot(true);
    m_spinnerTimer.setInterval(kSpinnerDelayMs);
    connect(&m_spinnerTimer, &QTimer::timeout, this, [this] {
        // A timeout that finds the page hidden leaves the flag false, so the next show can start a
        // new wait.
        if (!isVisible())
            return;
        m_showSpinner = true;
        m_spinner->show();
    });
}

StartPlaceholder::~StartPlaceholder()
{
    m_spinnerTimer.stop();
}

void StartPlaceholder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_showSpinner && !m_spinnerTimer.isActive())
        m_spinnerTimer.start();
}

void StartPlaceholder::hideEvent(QHideEvent *event)
{
    // Hiding cancels a pending wait instead of pausing it: a page hidden after 300 ms waits the
    // full 400 ms when shown again.
    m_spinnerTimer.stop();
    QWidget::hideEvent(event);
}

void StartPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace navigation
