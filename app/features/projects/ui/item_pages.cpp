/*
 * Builds the widgets shown when an item's own content cannot be: a loading placeholder and two
 * not-found pages. The not-found pages fill in an options struct and go through centred(), which
 * gives them the same placement and an object name. Only the project page has an action, and it
 * picks its destination when clicked.
 */
#include "app/features/projects/ui/item_pages.h"

#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/projects/ui/item_routes.h"
#include "toolkit/router/router.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace projects {

namespace {

constexpr char32_t kProjectGoneGlyph = 0xF0601; // folder off
constexpr char32_t kAreaGoneGlyph = 0xF0601;

// The spare height is split one part above to two below, so the view sits higher than the middle:
// 300 left over gives 100 above and 200 below.
QWidget *centred(logo::EmptyStateView *view, const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(view, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return page;
}

} // namespace

QWidget *itemLoadingPage(const QString &title)
{
    return new loading::ListLoadingPlaceholder({title, std::nullopt, std::nullopt});
}

QWidget *projectNotFoundPage(toolkit::state::Container &container)
{
    auto *back = new QPushButton(QStringLiteral("Go back"));
    back->setObjectName(QStringLiteral("projectNotFoundBack"));
    theme::setButtonVariant(back, theme::ButtonVariant::filled);
    toolkit::state::Container *state = &container;
    // The button is also the context object, so the connection ends with it. The container is held
    // by pointer and must outlive the button.
    QObject::connect(back, &QPushButton::clicked, back, [back, state] {
        // The router is looked up at click time because the button is not yet placed in any page
        // when the handler is connected.
        if (toolkit::router::Router *router = toolkit::router::routerOf(back); router && router->canPop())
            router->pop();
        else
            goToLocation(*state, kTodayRoute);
    });
    logo::EmptyStateOptions options;
    options.icon = kProjectGoneGlyph;
    options.title = QStringLiteral("Project not found");
    options.subtitle = QStringLiteral("It may have been deleted.");
    options.action = back;
    return centred(new logo::EmptyStateView(options), QStringLiteral("projectNotFound"));
}

QWidget *areaNotFoundPage()
{
    logo::EmptyStateOptions options;
    options.icon = kAreaGoneGlyph;
    options.title = QStringLiteral("Area not found");
    options.subtitle = QStringLiteral("This area may have been deleted");
    return centred(new logo::EmptyStateView(options), QStringLiteral("areaNotFound"));
}

} // namespace projects
