/*
 * Draws a failure in three forms: a one-row banner, a full page view, and an inline notice that
 * takes plain text and has no retry. ErrorView either wraps an ErrorBanner or builds its own
 * column. Children are built once in the constructors; restyle then renews text styles and the
 * button icon on show and on style or palette changes, because the theme found depends on where
 * the widget sits. Margins and gaps keep the values they were built with.
 */
#include "app/components/feedback/ui/error_view.h"

#include "app/components/feedback/state/failure_view_rules.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace feedback {

namespace {

constexpr int kBannerGlyph = 16;
constexpr int kNoticeGlyph = 18;
constexpr int kButtonGlyph = 18;
// The message wraps at this width rather than running across a wide page.
constexpr int kMessageWidth = 400;

// A widget with no theme to be found gets the light one, so callers have no null to test.
const theme::Theme &themeAt(const QWidget *widget)
{
    const theme::Theme *found = theme::themeOf(widget);
    return found ? *found : theme::buildLightTheme();
}

// These are handed to GlyphView as functions of a widget, not as fixed colours, so the colour can
// follow the theme.
QColor errorColor(const QWidget *w) { return themeAt(w).scheme.error; }
QColor onErrorContainer(const QWidget *w) { return themeAt(w).scheme.onErrorContainer; }

// Without a pen only the fill is drawn; the painter's default pen would add an outline.
void paintContainer(QWidget *widget, qreal radius)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeAt(widget).scheme.errorContainer);
    painter.drawRoundedRect(QRectF(widget->rect()), radius, radius);
}

bool isThemeChange(const QEvent *event)
{
    return event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange;
}

} // namespace

// ---- banner ----------------------------------------------------------------------------------

ErrorBanner::ErrorBanner(api::AppFailure failure, RetryAction retry, QWidget *parent)
    : QWidget(parent), m_failure(std::move(failure))
{
    setObjectName(QStringLiteral("errorBanner"));
    // While being built the widget has not been shown yet, so the theme is looked up from the
    // parent when there is one.
    const theme::Theme &look = themeAt(parent ? parent : this);
    const theme::Tokens &tokens = look.tokens;
    auto *row = new QHBoxLayout(this);
    // These margins are for the row with a button; the branch without one sets them again.
    row->setContentsMargins(tokens.spacing.lg, tokens.spacing.xs, tokens.spacing.xs, tokens.spacing.xs);
    row->setSpacing(tokens.spacing.md);
    auto *glyph = new GlyphView(failure_glyphs::errorOutline, kBannerGlyph, onErrorContainer, this);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    m_message = new theme::TextLabel(m_failure.message(), look.text.bodySmall, this);
    m_message->setObjectName(QStringLiteral("errorBannerMessage"));
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    restyle();
    // The callback is tested here, before it is moved into the button. An empty one means no
    // button, whatever the failure.
    if (feedback::offersRetry(m_failure, static_cast<bool>(retry))) {
        auto *holder = new QWidget;
        auto *centre = new QHBoxLayout(holder);
        centre->setContentsMargins(0, 0, 0, 0);
        // The glyph is made without a parent; adding it to the holder's layout gives it one.
        centre->addWidget(new GlyphView(failure_glyphs::refresh, kBannerGlyph, onErrorContainer),
                          0, Qt::AlignCenter);
        m_retry = new interaction::Pressable(holder, this);
        m_retry->setObjectName(QStringLiteral("errorBannerRetry"));
        m_retry->setLabel(QStringLiteral("Try again"));
        m_retry->setTooltipText(QStringLiteral("Try again"));
        m_retry->setCornerRadius(tokens.radii.small);
        m_retry->setOnTap(std::move(retry));
        row->addWidget(m_retry, 0, Qt::AlignVCenter);
    } else {
        // Without the button the text keeps even room on both sides.
        row->setContentsMargins(tokens.spacing.lg, tokens.spacing.md, tokens.spacing.lg, tokens.spacing.md);
    }
}

void ErrorBanner::resizeEvent(QResizeEvent *event)
{
    // The window may have become compact: the button follows its touch target.
    if (m_retry) {
        // The button gets its size nowhere else. Qt delivers a resize event before a widget is
        // first shown, so the size is set by then.
        const int side = interaction::touchTargetSize(this);
        // setFixedSize makes the layout work again, which may resize the banner and lead back
        // here. Once both sides match, the round ends.
        if (m_retry->width() != side || m_retry->height() != side)
            m_retry->setFixedSize(side, side);
    }
    QWidget::resizeEvent(event);
}

void ErrorBanner::restyle()
{
    const theme::Theme &look = themeAt(this);
    // The whole style is taken from the theme, not just the colour, so a changed font size arrives
    // as well.
    m_message->setStyle(look.text.bodySmall.withColor(look.scheme.onErrorContainer));
}

void ErrorBanner::showEvent(QShowEvent *event)
{
    // Built before it found its place: the theme is read again once it is shown.
    restyle();
    QWidget::showEvent(event);
}

void ErrorBanner::changeEvent(QEvent *event)
{
    if (isThemeChange(event))
        restyle();
    QWidget::changeEvent(event);
}

void ErrorBanner::paintEvent(QPaintEvent *)
{
    // Colour and radius are read at each paint, which is why restyle leaves the background alone.
    paintContainer(this, themeAt(this).tokens.radii.medium);
}

// ---- full view -------------------------------------------------------------------------------

ErrorView::ErrorView(const std::exception_ptr &error, RetryAction retry, bool compact, QWidget *parent)
    : ErrorView(api::AppFailure::from(error), std::move(retry), compact, parent)
{
}

ErrorView::ErrorView(api::AppFailure failure, RetryAction retry, bool compact, QWidget *parent)
    : QWidget(parent), m_failure(std::move(failure))
{
    setObjectName(QStringLiteral("errorView"));
    // In compact form the banner does all the work: m_message and m_button stay unset, and the
    // banner listens for theme changes itself. The failure is copied, since this view keeps its
    // own.
    if (compact) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_banner = new ErrorBanner(m_failure, std::move(retry), this);
        layout->addWidget(m_banner);
        return;
    }
    buildFull(std::move(retry));
}

void ErrorView::buildFull(RetryAction retry)
{
    const theme::Theme &look = themeAt(parentWidget() ? parentWidget() : this);
    const theme::Tokens &tokens = look.tokens;
    auto *column = new QVBoxLayout(this);
    const int side = tokens.insets.alert;
    column->setContentsMargins(side, side, side, side);
    // With no general spacing, the gaps are just those added below, so leaving out the button
    // leaves no stray gap.
    column->setSpacing(0);
    // This stretch and its equal at the end share the spare height, which keeps the content in the
    // middle.
    column->addStretch(1);
    auto *glyph = new GlyphView(failureGlyph(m_failure.kind()), kFailureGlyphSize, errorColor, this);
    glyph->setObjectName(QStringLiteral("errorGlyph"));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    column->addSpacing(tokens.spacing.xl);
    m_message = new theme::TextLabel(m_failure.message(), look.text.bodyLarge, this);
    m_message->setObjectName(QStringLiteral("errorMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setMaximumWidth(kMessageWidth);
    // Aligned, the label keeps its own width instead of filling the column: on a page 1000 wide it
    // takes at most 400 and sits centred.
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    // Without an action the button would do nothing, so there is none.
    if (feedback::offersRetry(m_failure, static_cast<bool>(retry))) {
        column->addSpacing(tokens.spacing.xl);
        m_button = new QPushButton(QStringLiteral("Try again"), this);
        m_button->setObjectName(QStringLiteral("errorRetry"));
        m_button->setIconSize(QSize(kButtonGlyph, kButtonGlyph));
        // The lambda owns the callback, and naming this as context ends the connection with the
        // view. The callback cannot be empty here, as offersRetry refused that; calling an empty
        // std::function would throw.
        connect(m_button, &QPushButton::clicked, this, [retry = std::move(retry)] { retry(); });
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    restyle();
}

// Reports what was built instead of applying the rule again. Inside the class this name hides the
// free function, so that one has to be called as feedback::offersRetry.
bool ErrorView::offersRetry() const
{
    return m_banner ? m_banner->offersRetry() : m_button != nullptr;
}

void ErrorView::restyle()
{
    // Compact form: there is no label here to style.
    if (!m_message)
        return;
    const theme::Theme &look = themeAt(this);
    m_message->setStyle(look.text.bodyLarge.withColor(look.scheme.onSurface));
    if (!m_button)
        return;
    // Must come before the pixmap, which is drawn from a glyph code.
    icons::ensureFontsLoaded();
    // A pixmap's colours are fixed once drawn, so the icon is made anew on each restyle, with the
    // current button colour and the pixel ratio of the screen.
    m_button->setIcon(QIcon(icons::pixmap(failure_glyphs::refresh, kButtonGlyph,
                                          themeAt(this).filledButton.foreground, devicePixelRatioF())));
}

void ErrorView::showEvent(QShowEvent *event)
{
    // The first show comes after the view found its place, and so its theme.
    restyle();
    QWidget::showEvent(event);
}

void ErrorView::changeEvent(QEvent *event)
{
    if (isThemeChange(event))
        restyle();
    QWidget::changeEvent(event);
}

// ---- inline notice ---------------------------------------------------------------------------

InlineErrorNotice::InlineErrorNotice(const QString &message, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inlineErrorNotice"));
    const theme::Theme &look = themeAt(parent ? parent : this);
    const theme::Tokens &tokens = look.tokens;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(tokens.spacing.lg, tokens.spacing.lg - 2, tokens.spacing.lg, tokens.spacing.lg - 2);
    row->setSpacing(tokens.spacing.md);
    auto *glyph = new GlyphView(failure_glyphs::errorOutline, kNoticeGlyph, onErrorContainer, this);
    glyph->setObjectName(QStringLiteral("inlineErrorGlyph"));
    // Both glyph and text hang from the top, so a message of several lines does not pull the glyph
    // down to its middle.
    row->addWidget(glyph, 0, Qt::AlignTop);
    m_message = new theme::TextLabel(message, look.text.bodySmall, this);
    m_message->setObjectName(QStringLiteral("inlineErrorMessage"));
    m_message->setWordWrap(true);
    row->addWidget(m_message, 1, Qt::AlignTop);
    restyle();
}

void InlineErrorNotice::restyle()
{
    const theme::Theme &look = themeAt(this);
    theme::TextStyle text = look.text.bodySmall;
    text.letterSpacing = 0;
    // As tall as the glyph, so the glyph stays level with the first line.
    text.lineHeight = qreal(kNoticeGlyph) / text.size;
    m_message->setStyle(text.withColor(look.scheme.onErrorContainer));
}

void InlineErrorNotice::showEvent(QShowEvent *event)
{
    // The constructor may have styled the text from another theme than the one found at its final
    // place.
    restyle();
    QWidget::showEvent(event);
}

void InlineErrorNotice::changeEvent(QEvent *event)
{
    if (isThemeChange(event))
        restyle();
    QWidget::changeEvent(event);
}

void InlineErrorNotice::setMessage(const QString &message)
{
    m_message->setText(message);
}

// The label holds the only copy of the text, so it is read back from there.
QString InlineErrorNotice::message() const
{
    return m_message->text();
}

void InlineErrorNotice::paintEvent(QPaintEvent *)
{
    paintContainer(this, themeAt(this).tokens.radii.medium);
}

} // namespace feedback
