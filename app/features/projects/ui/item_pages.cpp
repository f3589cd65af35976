#include "app/features/projects/ui/item_pages.h"

#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/projects/ui/item_routes.h"
#include "toolkit/router/router.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace projects {

namespace {

constexpr char32_t kProjectGoneGlyph = 0xF0601; // folder off
constexpr char32_t kAreaGoneGlyph = 0xF0601;
const theme::TextStyle kTitle{28, 900, -0.7, 1.05, {}};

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

QWidget *itemLoadingPage(const QString &title, int rows)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("itemLoadingPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 0);
    layout->setSpacing(16);
    auto *heading = new theme::TextLabel(title, kTitle);
    heading->setObjectName(QStringLiteral("itemLoadingTitle"));
    heading->setMaxLines(2);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    loading::SkeletonRow row;
    row.leading = loading::SkeletonLeading::circle;
    row.leadingSize = 20;
    row.titleWidth = 220;
    row.subtitleWidth = 60;
    row.padding = QMarginsF(0, 8, 0, 8);
    layout->addWidget(loading::skeletonListView(title, row, rows));
    layout->addStretch(1);
    return page;
}

QWidget *projectNotFoundPage(toolkit::state::Container &container)
{
    auto *back = new QPushButton(QStringLiteral("Go back"));
    back->setObjectName(QStringLiteral("projectNotFoundBack"));
    theme::setButtonVariant(back, theme::ButtonVariant::filled);
    toolkit::state::Container *state = &container;
    QObject::connect(back, &QPushButton::clicked, back, [back, state] {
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
