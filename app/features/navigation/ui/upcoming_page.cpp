/*
 * Maps route patterns to a glyph, a name and a description, and builds a simple page from such a
 * place. Entries for navigation destinations borrow their look from the destination table, while
 * the other three spell it out here. The page puts the name in its header and the description in
 * an empty-state block, with the shared note beneath it.
 */
#include "app/features/navigation/ui/upcoming_page.h"

#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/navigation/state/nav_destinations.h"

#include <QHash>
#include <QPainter>
#include <QVBoxLayout>

namespace navigation {

namespace {

UpcomingPlace destinationPlace(NavDestinationId destination)
{
    const DestinationLook &look = lookOf(destination);
    return {look.filledIcon, look.label, look.description};
}

} // namespace

std::optional<UpcomingPlace> upcomingPlaceOf(const QString &pattern)
{
    using D = NavDestinationId;
    // Built on the first call and kept, so the destination looks are read once. The keys are
    // compared as pattern text, not matched as routes: "/filters/:id" is found, while
    // "/filters/42" gives none.
    static const QHash<QString, UpcomingPlace> places{
        {QStringLiteral("/calendar"), destinationPlace(D::calendar)},
        {QStringLiteral("/goals"), destinationPlace(D::goals)},
        {QStringLiteral("/habits"), destinationPlace(D::habits)},
        {QStringLiteral("/people"), destinationPlace(D::people)},
        {QStringLiteral("/organizations"), destinationPlace(D::organizations)},
        {QStringLiteral("/graph"), destinationPlace(D::graph)},
        {QStringLiteral("/statistics"), destinationPlace(D::statistics)},
        {QStringLiteral("/memories"), destinationPlace(D::memories)},
        {QStringLiteral("/tags"), {0xE570, QStringLiteral("Tags"), QStringLiteral("Your labels, and what carries them")}},
        {QStringLiteral("/filters/:id"),
         {0xE27A, QStringLiteral("Filter"), QStringLiteral("Everything a saved filter selects, in one list")}},
        {QStringLiteral("/favorites"),
         {0xE5F9, QStringLiteral("Favorites"), QStringLiteral("Everything you pinned, in your order")}},
    };
    const auto it = places.find(pattern);
    if (it == places.end())
        return std::nullopt;
    return *it;
}

QString upcomingNote()
{
    return QStringLiteral("This comes in a later update.");
}

UpcomingPage::UpcomingPage(toolkit::state::Container &container, UpcomingPlace place, QWidget *parent)
    : QWidget(parent), m_place(std::move(place))
{
    setObjectName(QStringLiteral("upcomingPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    // The constructor reads the member from here on, because the parameter has been moved from.
    header.title = m_place.label;
    layout->addWidget(new structure::PageHeader(container, header, this));
    logo::EmptyStateOptions options;
    options.icon = m_place.glyph;
    options.iconColor = theme::appColorsOf(this).textFaint;
    options.title = m_place.description;
    options.subtitle = upcomingNote();
    auto *block = new logo::EmptyStateView(options, this);
    block->setObjectName(QStringLiteral("upcomingBlock"));
    // One part of the spare height goes above the block and two parts below, so it sits higher
    // than the middle: 300 px to spare puts 100 above and 200 below.
    layout->addStretch(1);
    layout->addWidget(block, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

void UpcomingPage::paintEvent(QPaintEvent *)
{
    // The colour is looked up at each paint, so a repaint after a theme change picks up the new
    // background.
    QPainter(this).fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace navigation
