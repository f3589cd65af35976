#include "toolkit/router/route_error_page.h"

#include "toolkit/router/router.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolkit::router {

QWidget *routeErrorPage(Router &router, const QPixmap &icon)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("routeErrorPage"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);

    auto *iconLabel = new QLabel(page);
    iconLabel->setObjectName(QStringLiteral("routeErrorIcon"));
    iconLabel->setPixmap(icon);
    iconLabel->setMinimumHeight(64);
    iconLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(iconLabel);

    auto *title = new QLabel(QStringLiteral("Page not found"), page);
    title->setObjectName(QStringLiteral("routeErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *message = new QLabel(QStringLiteral("That link may be out of date, or the item was deleted."), page);
    message->setObjectName(QStringLiteral("routeErrorMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    layout->addWidget(message);

    auto *button = new QPushButton(QStringLiteral("Go to Today"), page);
    button->setObjectName(QStringLiteral("routeErrorButton"));
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    QPointer<Router> target(&router);
    QObject::connect(button, &QPushButton::clicked, page, [target] {
        if (target)
            target->go(QStringLiteral("/tasks/today"));
    });
    return page;
}

} // namespace toolkit::router
