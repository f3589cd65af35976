/*
 * Shows the sentence with the two legal links as one rich-text label and opens the page behind a
 * clicked link. restyle builds the whole HTML text from the current theme, and changeEvent runs it
 * again when the palette or style changes. A click travels from the label's linkActivated signal
 * to openLink, which starts a detached task, so the click handler returns while the page is still
 * being opened.
 */
#include "app/features/auth/ui/legal_line.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/services/external_link.h"
#include "app/features/auth/state/server_notice.h"
#include "toolkit/async/detached.h"

#include <QEvent>

namespace auth {

namespace {


QCoro::Task<> openPage(services::ErrorToast toast, QUrl url)
{
    auto opening = services::openExternalLink(std::move(toast), std::move(url));
    co_await std::move(opening);
}

} // namespace

LegalLine::LegalLine(toolkit::state::Container &container, QString leadIn, QWidget *parent)
    : QLabel(parent), m_container(container), m_leadIn(std::move(leadIn))
{
    setObjectName(QStringLiteral("legalLine"));
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setAccessibleName(m_leadIn + QLatin1Char(' ') + kTermsLinkText + QStringLiteral(", opens in browser, and ")
                      + kPrivacyLinkText + QStringLiteral(", opens in browser."));
    connect(this, &QLabel::linkActivated, this, [this](const QString &which) { openLink(which); });
    restyle();
}

// Anything other than "terms" opens the privacy page. The two words are the href values that
// restyle writes into the links, so both places have to change together.
void LegalLine::openLink(const QString &which)
{
    const QUrl url = sitePageUrl(which == QLatin1String("terms") ? kTermsPath : kPrivacyPath);
    // The toast callback captures the container's address and not this label, so it can still
    // report a failure after the label is gone. The container has to outlive the opening.
    toolkit::state::Container *container = &m_container;
    services::ErrorToast toast = [container](const QString &text, std::chrono::milliseconds duration) {
        feedback::showErrorToast(*container, text, {}, duration);
    };
    // An address that does not parse is refused by the opener, which shows the same notice.
    toolkit::async::runDetached(openPage(std::move(toast), url), QStringLiteral("[ExternalLink] "));
}

void LegalLine::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // restyle calls setFont, which raises FontChange. That type is not tested here, so the call
    // does not lead back into restyle.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

void LegalLine::restyle()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // Without a theme the light theme's small body font is used.
    const theme::Theme *t = theme::themeOf(this);
    QFont font = (t ? t->text.bodySmall : theme::buildLightTheme().text.bodySmall).font();
    setFont(font);
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline;\">%3</a>");
    const QString strong = colors.text.name();
    // The colours are written into the HTML, which is why a palette change needs a new text. The
    // four values go into one arg call, which replaces them in a single pass: a lead-in that
    // happens to contain "%3" stays as typed. The lead-in is escaped because the label reads its
    // text as HTML.
    setText(QStringLiteral("<span style=\"color:%1;\">%2 %3 and %4.</span>")
                .arg(colors.textMuted.name(), m_leadIn.toHtmlEscaped(),
                     link.arg(QStringLiteral("terms"), strong, kTermsLinkText),
                     link.arg(QStringLiteral("privacy"), strong, kPrivacyLinkText)));
}

} // namespace auth
