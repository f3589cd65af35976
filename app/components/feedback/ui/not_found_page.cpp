/*
 * Builds a vertically centred column for unmatched locations and hands a builder for it to the
 * router. Theme values are read from the router while the page is being built, and the button
 * leads back through the same router.
 */
#include "app/components/feedback/ui/not_found_page.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include "toolkit/router/router.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace feedback {

namespace {

constexpr int kPageIconSize = 64;
// The message wraps at this width on a wide page rather than running across it.
constexpr int kPageMessageWidth = 400;

} // namespace

// The page is returned without a parent, so the caller has to take ownership of it.
QWidget *notFoundPage(toolkit::router::Router &router)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("routeErrorPage"));
    // Read from the router because the new page has no parent yet to take a theme from.
    const theme::Tokens &tokens = theme::tokensOf(&router);
    const theme::AppColors colors = theme::appColorsOf(&router);
    auto *layout = new QVBoxLayout(page);
    const int side = tokens.insets.alert;
    layout->setContentsMargins(side, side, side, side);
    layout->setSpacing(0);
    // This stretch and the equal one after the button share the spare height, which centres the
    // column.
    layout->addStretch(1);

    icons::ensureFontsLoaded();
    auto *icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("routeErrorIcon"));
    icon->setPixmap(icons::pixmap(icons::glyphs::pageNotFound, kPageIconSize, colors.textMuted,
                                  router.devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(tokens.spacing.xl);

    auto *title = new theme::TextLabel(QStringLiteral("Page not found"), tokens.text.emptyStateTitle, page);
    title->setObjectName(QStringLiteral("routeErrorTitle"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setMaxLines(2);
    layout->addWidget(title);
    layout->addSpacing(tokens.spacing.sm);

    auto *message = new theme::TextLabel(
        QStringLiteral("That link may be out of date, or the item was deleted."), tokens.text.emptyStateBody, page);
    message->setObjectName(QStringLiteral("routeErrorMessage"));
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A maximum rather than a fixed width, so a page narrower than this can still shrink the
    // message.
    message->setMaximumWidth(kPageMessageWidth);
    layout->addWidget(message, 0, Qt::AlignHCenter);
    layout->addSpacing(tokens.spacing.xxl);

    auto *button = new QPushButton(QStringLiteral("Go to Today"), page);
    button->setObjectName(QStringLiteral("routeErrorButton"));
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // Guarded because nothing here ties the page's life to the router's: once the router is gone,
    // a click does nothing. The connection itself ends with the page, its context object.
    QPointer<toolkit::router::Router> target(&router);
    QObject::connect(button, &QPushButton::clicked, page, [target] {
        if (target)
            target->go(QStringLiteral("/tasks/today"));
    });
    return page;
}

void useNotFoundPage(toolkit::router::Router &router)
{
    // The builder is given to the very router it points to, and makes a new page on every call.
    toolkit::router::Router *target = &router;
    router.setErrorPageBuilder([target](const toolkit::router::RouteState &) { return notFoundPage(*target); });
}

} // namespace feedback
