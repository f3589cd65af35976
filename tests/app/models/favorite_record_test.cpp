/*
 * Checks how a favourite is read from JSON, written back and printed, and which errors bad input
 * gives. The tests share one constant JSON text and parse a fresh copy before changing it, so they
 * do not affect one another. The record_checks helpers do the reading, and the tests then examine
 * the record or the error.
 */
#include "app/models/favorite.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::expectRequired;
using record_checks::expectRoundTrip;
using record_checks::readBoth;
using record_checks::tryReadBoth;

namespace {

const char *kFavorite = R"({"id": "f1", "entity_id": "pf9", "entity_type": "filter",
  "sort_order": 3, "created_at": "2024-05-01T08:00:00.000Z"})";

TEST(FavoriteRecord, AFilterFavoriteReadsAndWritesEntityTypeFilter)
{
    // The helper returns the record it read, so the field checks below need no second parse.
    const Favorite favorite = expectRoundTrip<Favorite>(Json::parse(kFavorite));
    EXPECT_EQ(favorite.type, FavoriteType::filter);
    EXPECT_EQ(toString(favorite),
              QStringLiteral("Favorite(id: f1, entityId: pf9, type: FavoriteType.filter, "
                             "sortOrder: 3, createdAt: 2024-05-01 08:00:00.000Z)"));
}

TEST(FavoriteRecord, EveryTypeTravelsAsItsOwnName)
{
    const std::vector<std::pair<const char *, FavoriteType>> types = {
        {"project", FavoriteType::project}, {"area", FavoriteType::area},
        {"person", FavoriteType::person}, {"organization", FavoriteType::organization},
        {"filter", FavoriteType::filter}, {"task", FavoriteType::task}, {"note", FavoriteType::note}};
    for (const auto &[wire, type] : types) {
        // With entity_type as the one key that changes, the first check covers reading the name
        // and the second covers writing it.
        Json object = Json::parse(kFavorite);
        object["entity_type"] = wire;
        const Favorite f = readBoth<Favorite>(object);
        EXPECT_EQ(f.type, type) << wire;
        EXPECT_EQ(toJson(f)["entity_type"], wire);
    }
}

TEST(FavoriteRecord, UnsavedFavoriteHasNoIdAndBadTypesFail)
{
    Json local = Json::parse(kFavorite);
    // A null id is accepted and reads as nullopt, while an absent sort_order falls back to 0.
    local["id"] = nullptr;
    local.erase("sort_order");
    const Favorite f = readBoth<Favorite>(local);
    EXPECT_EQ(f.id, std::nullopt);
    EXPECT_EQ(f.sortOrder, 0);

    QString error;
    Json unknown = Json::parse(kFavorite);
    unknown["entity_type"] = "habit";
    EXPECT_FALSE(tryReadBoth<Favorite>(unknown, &error));
    // The names appear in a fixed order, so adding or moving a type changes this text.
    EXPECT_EQ(error, QStringLiteral("`habit` is not one of the supported values: project, area, "
                                    "person, organization, filter, task, note"));
    Json missing = Json::parse(kFavorite);
    missing.erase("entity_type");
    EXPECT_FALSE(tryReadBoth<Favorite>(missing, &error));
    // An absent type gets another message than an unknown one, and just its beginning is compared.
    EXPECT_TRUE(error.startsWith(QStringLiteral("A value must be provided. Supported values: project,")));
    expectRequired<Favorite>(Json::parse(kFavorite), {"entity_id", "entity_type", "created_at"});
}

} // namespace
