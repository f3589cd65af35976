// What a connection row says and offers: the line of where it came from, which rows take a
// verdict or a removal, a note's mention backlink and where it opens, and what an item's
// connections show from its three lists.
#include "app/features/graph/state/connection_rules.h"
#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/link_mutations.h"

#include <gtest/gtest.h>

namespace {

using models::EdgeSourceKind;
using models::RelationshipVerdict;
namespace ts = toolkit::state;

// The table pins how the line is put together: a stack larger than 1 comes first as the series,
// then where the link came from, then its explanation or the user's verdict, joined by " · ".
// Parts with nothing to say leave no separator behind.
TEST(ConnectionRules, TheMetaLine)
{
    // Given to the manual rows as well as the structural one, so the table shows that its
    // description is used for a structural link only; a manual link reads "You linked this"
    // whatever the kind.
    const entities::RelationshipKindInfo filed{QStringLiteral("In project"), QStringLiteral("Filed in this project"),
                                               models::RelationshipKind::inProject, 0, {}};
    struct Case {
        const char *name;
        std::optional<entities::RelationshipKindInfo> info;
        std::optional<QString> explanation;
        std::optional<EdgeSourceKind> kind;
        qint64 stack;
        std::optional<RelationshipVerdict> verdict;
        const char *line;
    };
    // The explanation is trimmed before it is joined: " Mentions "Launch" " loses its outer
    // spaces, and one of three spaces counts as none, which leaves an empty line when the source
    // is unknown too.
    const Case cases[] = {
        {"manual", filed, std::nullopt, EdgeSourceKind::manual, 1, std::nullopt, "You linked this"},
        {"system with an explanation", std::nullopt, QStringLiteral(" Mentions \"Launch\" "), EdgeSourceKind::system, 1,
         std::nullopt, "Found by Varnoset \u00B7 Mentions \"Launch\""},
        {"system, confirmed", std::nullopt, std::nullopt, EdgeSourceKind::system, 1, RelationshipVerdict::confirmed,
         "Found by Varnoset \u00B7 confirmed by you"},
        {"structural: the kind's description", filed, std::nullopt, EdgeSourceKind::structural, 1, std::nullopt,
         "Filed in this project"},
        {"a series of 4", filed, std::nullopt, EdgeSourceKind::manual, 4, std::nullopt,
         "Recurring series \u00B7 4 occurrences \u00B7 You linked this"},
        {"a blank explanation, no kind, no info", std::nullopt, QStringLiteral("   "), std::nullopt, 1, std::nullopt, ""},
    };
    // The expected text holds U+00B7, which is two bytes in UTF-8; read as Latin-1 it would become
    // two characters and never match.
    for (const Case &c : cases)
        EXPECT_EQ(graph::connectionMetaLine(c.info, c.explanation, c.kind, c.stack, c.verdict), QString::fromUtf8(c.line))
            << c.name;
}

// A row offers at most one control. Linked items, backlinks and graph edges each have their own
// rule, so the same manual source gives a removal on a linked item and nothing on the other two.
TEST(ConnectionRules, WhichRowsTakeAVerdictOrARemoval)
{
    const auto link = [](const char *id, const char *kind, std::optional<QString> relation) {
        models::LinkedEntity l;
        l.id = QString::fromLatin1(id);
        l.sourceKind = QString::fromLatin1(kind);
        l.relationType = std::move(relation);
        return l;
    };
    struct LinkCase {
        const char *name;
        models::LinkedEntity link;
        graph::RowControl control;
    };
    // A system link takes feedback for "references" and "similar_to" alone. A manual link can be
    // removed only under a real id: an empty id and the "optimistic-" id of a row still being
    // saved both give none, although their source is manual.
    const LinkCase links[] = {
        {"manual", link("l1", "manual", std::nullopt), graph::RowControl::remove},
        {"system references", link("l2", "system", QStringLiteral("references")), graph::RowControl::feedback},
        {"system similar_to", link("l3", "system", QStringLiteral("similar_to")), graph::RowControl::feedback},
        {"system, another relation", link("l4", "system", QStringLiteral("mentioned_in")), graph::RowControl::none},
        {"structural", link("l5", "structural", QStringLiteral("in_project")), graph::RowControl::none},
        {"no link id", link("", "manual", std::nullopt), graph::RowControl::none},
        {"the provisional row", link("optimistic-1700000000000000", "manual", std::nullopt), graph::RowControl::none},
    };
    for (const LinkCase &c : links)
        EXPECT_EQ(graph::linkedEntityControl(c.link), c.control) << c.name;

    // One backlink is changed field by field, and the state is put back to established before the
    // source changes, so each expectation fails for one reason only.
    models::Backlink back;
    back.linkId = QStringLiteral("b1");
    back.sourceKind = QStringLiteral("system");
    back.relationshipState = QStringLiteral("established");
    back.relationType = QStringLiteral("references");
    EXPECT_EQ(graph::backlinkControl(back), graph::RowControl::feedback);
    back.relationshipState = QStringLiteral("inferred");
    EXPECT_EQ(graph::backlinkControl(back), graph::RowControl::none) << "only an established backlink";
    back.relationshipState = QStringLiteral("established");
    back.sourceKind = QStringLiteral("manual");
    EXPECT_EQ(graph::backlinkControl(back), graph::RowControl::none) << "a backlink is never removed here";

    // The edge is passed by pointer, and null is a valid argument that gives no control.
    graph::GraphEdge edge;
    edge.linkId = QStringLiteral("e1");
    edge.sourceKind = EdgeSourceKind::system;
    edge.relationType = QStringLiteral("similar_to");
    EXPECT_EQ(graph::graphEdgeControl(&edge), graph::RowControl::feedback);
    edge.sourceKind = EdgeSourceKind::manual;
    EXPECT_EQ(graph::graphEdgeControl(&edge), graph::RowControl::none);
    // Back to system first, so that the missing link id alone explains the next result.
    edge.sourceKind = EdgeSourceKind::system;
    edge.linkId.reset();
    EXPECT_EQ(graph::graphEdgeControl(&edge), graph::RowControl::none) << "without a link id";
    EXPECT_EQ(graph::graphEdgeControl(nullptr), graph::RowControl::none);
}

// The test for a mention also decides the route: a mention adds the id of the item being viewed as
// the "mention" query value, and any other backlink opens its source plainly.
TEST(ConnectionRules, ANotesMentionBacklinkOpensAtTheMention)
{
    struct Case {
        const char *source;
        std::optional<QString> relation;
        const char *linkType;
        bool mention;
    };
    // The relation type outranks the link type. "similar_to" with link type "mention" is no
    // mention, and the link type counts only in the row without a relation. The source must be a
    // note as well, so the task row fails in spite of both fields.
    const Case cases[] = {
        {"note", QStringLiteral("references"), "related", true},
        {"note", QStringLiteral("mentioned_in"), "related", true},
        {"note", QStringLiteral("similar_to"), "mention", false},
        {"note", std::nullopt, "mention", true},
        {"note", QStringLiteral("in_project"), "related", false},
        {"task", QStringLiteral("references"), "mention", false},
    };
    for (const Case &c : cases) {
        models::Backlink back;
        back.sourceType = QString::fromLatin1(c.source);
        back.sourceId = QStringLiteral("n1");
        back.relationType = c.relation;
        back.linkType = QString::fromLatin1(c.linkType);
        EXPECT_EQ(graph::isMentionBacklink(back), c.mention) << c.source << " " << c.relation.value_or("none").toStdString();
        EXPECT_EQ(graph::backlinkRoute(back, QStringLiteral("t1")),
                  c.mention ? QStringLiteral("/notes/n1?mention=t1")
                            : (back.sourceType == QLatin1String("note") ? QStringLiteral("/notes/n1") : QStringLiteral("/tasks/n1")));
    }
    // A date has its day as its id and gets a route like an item. An id that would climb out of
    // its path, such as "a/../settings", and an unknown type give no route instead of a broken
    // one.
    EXPECT_EQ(graph::connectionRoute(QStringLiteral("date"), QStringLiteral("2026-12-30")), QStringLiteral("/dates/2026-12-30"));
    EXPECT_EQ(graph::connectionRoute(QStringLiteral("task"), QStringLiteral("a/../settings")), std::nullopt);
    EXPECT_EQ(graph::connectionRoute(QStringLiteral("widget"), QStringLiteral("w1")), std::nullopt);
}

// The three inputs load on their own, so the view state has to be right for each mixture of
// loaded, empty and loading lists.
TEST(ConnectionRules, WhatAnItemsConnectionsShow)
{
    const auto link = [](const char *id, const char *kind) {
        models::LinkedEntity l;
        l.id = QString::fromLatin1(id);
        l.sourceKind = QString::fromLatin1(kind);
        return l;
    };
    // Only the link id is set, because that is what ties a backlink to a linked item.
    models::Backlink back;
    back.linkId = QStringLiteral("both");
    // The flag says that the server holds more rows than this page, which matters even when the
    // page itself is empty.
    const auto page = [](QList<models::LinkedEntity> rows, bool more) {
        return ts::AsyncValue<links::EntityLinksPage>::data(links::EntityLinksPage{std::move(rows), more});
    };
    const auto backs = ts::AsyncValue<QList<models::Backlink>>::data({back});
    const auto none = ts::AsyncValue<QList<models::LinkedEntity>>::data({});

    // Of three rows, "both" is left to the backlinks, "s1" goes to the structure list for its
    // source kind, and "m1" alone stays a linked item.
    const graph::ConnectionsViewState shown =
        graph::connectionsViewState(page({link("both", "manual"), link("s1", "structural"), link("m1", "manual")}, false),
                                    backs, none);
    ASSERT_EQ(shown.linkedItems.size(), 1);
    EXPECT_EQ(shown.linkedItems[0].id, QStringLiteral("m1")) << "a link that is also a backlink shows there only";
    ASSERT_EQ(shown.structureLinks.size(), 1);
    EXPECT_FALSE(shown.isEmpty);

    // Empty means known to be empty: all three lists loaded without rows and no further page.
    // Either a set flag or one loading list is enough to deny it, so the empty message can't flash
    // up too early.
    const auto noBacks = ts::AsyncValue<QList<models::Backlink>>::data({});
    EXPECT_TRUE(graph::connectionsViewState(page({}, false), noBacks, none).isEmpty);
    EXPECT_FALSE(graph::connectionsViewState(page({}, true), noBacks, none).isEmpty) << "more exist";
    EXPECT_FALSE(graph::connectionsViewState(page({}, false), noBacks, ts::AsyncValue<QList<models::LinkedEntity>>::loading())
                     .isEmpty)
        << "not while one list loads";
}

} // namespace
