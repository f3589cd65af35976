// A field that follows its record until edited, and the save measured from where the edit began.

#include "app/components/controls/state/followed_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FollowedText, IsMeasuredFromWhereItsEditBegan)
{
    // The trace below runs on one field. Each record it is handed raises the version it knows,
    // whether or not the text is taken over.
    controls::FollowedText field;
    EXPECT_TRUE(field.follow("Run", 1));
    EXPECT_TRUE(field.follow("Run a 5k", 2)) << "not edited: it follows";
    field.begin();
    EXPECT_FALSE(field.follow("Run a 10k", 3)) << "edited: it keeps the user's text";
    EXPECT_EQ(field.finish(" Run a 5k  ", false), std::nullopt) << "unchanged since the edit began";
    field.begin();
    (void)field.follow("Run a marathon", 4);
    // Version 3 came with the record refused during the first edit, and 4 arrived after this
    // begin, so 3 goes with the save.
    EXPECT_EQ(field.finish("Walk", false), (controls::FollowedText::Save{"Walk", 3}))
        << "the version the edit began from, so a newer record meets a conflict";
    EXPECT_EQ(field.finish("  ", false), std::nullopt) << "a blank title is no title";
    // No begin precedes this call, so the save carries the newest version followed, 4.
    EXPECT_EQ(field.finish("  ", true), (controls::FollowedText::Save{"", 4})) << "a blank description clears it";
}

} // namespace
