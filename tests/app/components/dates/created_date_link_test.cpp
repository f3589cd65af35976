// The created-date link: the local day's key in the route, the month name in the text.

#include "app/components/dates/ui/created_date_link.h"
#include "app/core/services/timezone_service.h"

#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

using dates::CreatedDateLink;
using toolkit::time::Timestamp;

// Each case builds the link inside its zone and checks the visible text, the route and the spoken
// name, which is the text plus a fixed ending.
TEST(CreatedDateLink, NamesTheLocalDayOfTheCreation)
{
    // The default locale is process-wide, so it is set here instead of relying on whatever an
    // earlier test left behind.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    services::TimezoneService::instance().resetForTesting();
    struct Case {
        const char *zone;
        Timestamp created;
        const char *text;
        const char *route;
    };
    // 23:30 UTC on 7 March is already 08:30 on the 8th in Tokyo, nine hours ahead. 03:00 UTC on 1
    // January is still 19:00 on 31 December in Los Angeles, so there the year changes as well as
    // the day.
    const Case cases[] = {
        {"Asia/Tokyo", Timestamp::utc(2025, 3, 7, 23, 30), "Created Mar 8, 2025", "/dates/2025-03-08"},
        {"UTC", Timestamp::utc(2025, 3, 7, 23, 30), "Created Mar 7, 2025", "/dates/2025-03-07"},
        {"America/Los_Angeles", Timestamp::utc(2025, 1, 1, 3), "Created Dec 31, 2024", "/dates/2024-12-31"},
    };
    for (const Case &c : cases) {
        // The guard has to come before the link, so that the link is built and read while the zone
        // applies.
        ZoneGuard zone(c.zone);
        CreatedDateLink link(c.created);
        EXPECT_EQ(link.text(), QString::fromLatin1(c.text)) << c.zone;
        EXPECT_EQ(link.route(), QString::fromLatin1(c.route)) << c.zone;
        EXPECT_EQ(link.accessibleName(), QString::fromLatin1(c.text) + QStringLiteral(", open that day")) << c.zone;
    }
}
