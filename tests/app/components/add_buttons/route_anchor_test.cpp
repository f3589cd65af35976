/*
 * Checks, from a table of locations and a fixed day, which area, project or date
 * currentRouteAnchor() takes from each, and that unknown, incomplete or malformed ones give an
 * empty anchor.
 */
#include "app/components/add_buttons/state/route_anchor.h"

#include <gtest/gtest.h>

namespace {

using add_buttons::RouteAnchor;
using toolkit::time::LocalDate;

TEST(RouteAnchor, EachLocationPresetsWhatItPointsAt)
{
    // The last day of a year, so tomorrow must roll over day, month and year together.
    const LocalDate today(2026, 12, 31);
    const LocalDate tomorrow(2027, 1, 1);
    struct Case {
        const char *location;
        RouteAnchor expected;
    };
    // Expected values are in the order area, project, date. A query or a trailing section path
    // changes nothing, and next7days starts tomorrow.
    const Case cases[] = {
        {"/tasks/today", {std::nullopt, std::nullopt, today}},
        {"/tasks/tomorrow", {std::nullopt, std::nullopt, tomorrow}},
        {"/tasks/next7days", {std::nullopt, std::nullopt, tomorrow}},
        {"/tasks/today?view=board", {std::nullopt, std::nullopt, today}},
        {"/tasks/inbox", {}},
        {"/tasks", {}},
        {"/calendar", {}},
        {"/projects/p1", {std::nullopt, QStringLiteral("p1"), std::nullopt}},
        {"/projects/p1/sections/s1", {std::nullopt, QStringLiteral("p1"), std::nullopt}},
        {"/areas/a1", {QStringLiteral("a1"), std::nullopt, std::nullopt}},
        {"/areas/", {}},
        {"", {}},
        {"/notes/n1", {}},
        {"http://[bad", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(add_buttons::currentRouteAnchor(QString::fromLatin1(c.location), today), c.expected)
            << c.location;
}

} // namespace
