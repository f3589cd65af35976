/*
 * Runs each way of ending a Lifetime against a guard taken before it and one taken after it. The
 * rows show that renew() and end() both kill earlier guards, and that only renew() lets later ones
 * live, even after end().
 */
#include "toolkit/async/lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using toolkit::async::Lifetime;

TEST(Lifetime, WhatEachWayOfEndingDoesToEarlierAndLaterGuards)
{
    struct Case {
        const char *name;
        // Takes the optional, not the Lifetime, so that a row can destroy the object itself.
        std::function<void(std::optional<Lifetime> &)> act;
        bool earlierAlive;
        bool laterAlive; // a guard taken after the act, when the Lifetime is still there
    };
    const Case cases[] = {
        {"nothing", [](std::optional<Lifetime> &) {}, true, true},
        {"renew", [](std::optional<Lifetime> &l) { l->renew(); }, false, true},
        {"end", [](std::optional<Lifetime> &l) { l->end(); }, false, false},
        {"end then renew", [](std::optional<Lifetime> &l) { l->end(); l->renew(); }, false, true},
        {"destroy", [](std::optional<Lifetime> &l) { l.reset(); }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Lifetime> lifetime(std::in_place);
        const Lifetime::Guard earlier = lifetime->guard();
        // Copied before the act, so it must follow the original's state rather than keep its own.
        const Lifetime::Guard copy = earlier; // what a coroutine frame or a lambda holds
        c.act(lifetime);
        EXPECT_EQ(earlier.alive(), c.earlierAlive);
        EXPECT_EQ(bool(copy), c.earlierAlive);
        // After "destroy" there is nothing to ask, so a default guard, which is never alive,
        // stands in.
        const Lifetime::Guard later = lifetime ? lifetime->guard() : Lifetime::Guard();
        EXPECT_EQ(later.alive(), c.laterAlive);
    }
    EXPECT_FALSE(Lifetime::Guard()) << "a guard of nothing";
}

} // namespace
