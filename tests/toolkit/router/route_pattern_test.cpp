/*
 * Runs route patterns against a table of paths and compares the whole result: either no match, or
 * the exact map of parameter names to decoded values. A second test checks that a malformed
 * pattern or a misplaced rule already fails in the constructor, so a bad route shows when the
 * table is built and not when a link arrives.
 */
#include "toolkit/router/route_pattern.h"

#include <gtest/gtest.h>

#include <optional>

using toolkit::router::ParamRule;
using toolkit::router::PathParams;
using toolkit::router::RoutePattern;

namespace {

// Written in lower case, so that the upper-case row differs from it; that row expects the value
// back in the case it was given.
const QString kUuid = QStringLiteral("3f2b6c1e-8a4d-4e2f-9b7a-1c2d3e4f5a6b");

struct MatchCase {
    const char *label;
    QString pattern;
    QHash<QString, ParamRule> rules;
    QString path;
    // nullopt means no match, while an empty PathParams means a match without parameters, as for
    // "/" on "/".
    std::optional<PathParams> expected;
};

TEST(RoutePatternTest, MatchesWholePathsOnly)
{
    // Rules are keyed by the parameter's name without its colon.
    const QHash<QString, ParamRule> uuidId{{QStringLiteral("id"), ParamRule::uuid()}};
    const QHash<QString, ParamRule> tokenId{{QStringLiteral("id"), ParamRule::idToken()}};
    const QHash<QString, ParamRule> date{{QStringLiteral("date"), ParamRule::localDate()}};
    // The path /tasks/..%2Fusers%2Fme has two segments as written, just like /tasks/:id, and its
    // last one decodes to ../users/me. Neither form is a uuid, so it must not match.
    const QList<MatchCase> cases = {
        {"root", "/", {}, "/", PathParams{}},
        {"root is not a page", "/", {}, "/tasks", std::nullopt},
        {"literal", "/tasks/today", {}, "/tasks/today", PathParams{}},
        {"literal prefix only", "/tasks/today", {}, "/tasks/todayx", std::nullopt},
        {"longer path", "/tasks", {}, "/tasks/today", std::nullopt},
        {"shorter path", "/tasks/:id", {}, "/tasks", std::nullopt},
        {"trailing slash", "/tasks/:id", {}, "/tasks/", std::nullopt},
        {"relative path", "/tasks", {}, "tasks", std::nullopt},
        {"parameter", "/tasks/:id", {}, "/tasks/abc", PathParams{{"id", "abc"}}},
        {"decoded parameter", "/settings/help/:slug", {}, "/settings/help/a%20b", PathParams{{"slug", "a b"}}},
        {"two parameters", "/a/:x/b/:y", {}, "/a/1/b/2", PathParams{{"x", "1"}, {"y", "2"}}},
        {"uuid accepted", "/tasks/:id", uuidId, "/tasks/" + kUuid, PathParams{{"id", kUuid}}},
        {"uuid upper case", "/tasks/:id", uuidId, "/tasks/" + kUuid.toUpper(), PathParams{{"id", kUuid.toUpper()}}},
        {"uuid with braces", "/tasks/:id", uuidId, "/tasks/{" + kUuid + "}", std::nullopt},
        {"uuid too short", "/tasks/:id", uuidId, "/tasks/abc", std::nullopt},
        {"encoded traversal", "/tasks/:id", uuidId, "/tasks/..%2Fusers%2Fme", std::nullopt},
        {"encoded query", "/tasks/:id", uuidId, "/tasks/" + kUuid + "%3Fdelete%3D1", std::nullopt},
        {"token accepted", "/filters/:id", tokenId, "/filters/my_filter-2", PathParams{{"id", "my_filter-2"}}},
        {"token with dot dot", "/filters/:id", tokenId, "/filters/..", std::nullopt},
        {"token with encoded slash", "/filters/:id", tokenId, "/filters/a%2Fb", std::nullopt},
        {"date accepted", "/dates/:date", date, "/dates/2026-02-28", PathParams{{"date", "2026-02-28"}}},
        {"date that does not exist", "/dates/:date", date, "/dates/2026-02-30", std::nullopt},
        {"date in another form", "/dates/:date", date, "/dates/28.02.2026", std::nullopt},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(c.label);
        const RoutePattern pattern(c.pattern, c.rules);
        EXPECT_EQ(pattern.match(c.path), c.expected);
    }
}

TEST(RoutePatternTest, RejectsMalformedPatterns)
{
    // The three forms refused here are a missing leading slash, a parameter without a name and an
    // empty segment.
    EXPECT_THROW(RoutePattern(QStringLiteral("tasks")), std::invalid_argument);
    EXPECT_THROW(RoutePattern(QStringLiteral("/tasks/:")), std::invalid_argument);
    EXPECT_THROW(RoutePattern(QStringLiteral("/tasks//x")), std::invalid_argument);
    // A rule for a parameter the pattern lacks is a typo that would leave the real one open.
    EXPECT_THROW(RoutePattern(QStringLiteral("/tasks/:id"), {{QStringLiteral("taskId"), ParamRule::uuid()}}),
                 std::invalid_argument);
    // Names come back in the order they stand in the pattern, and the list comparison depends on
    // that order.
    EXPECT_EQ(RoutePattern(QStringLiteral("/a/:x/b/:y")).parameterNames(), (QStringList{"x", "y"}));
}

} // namespace
