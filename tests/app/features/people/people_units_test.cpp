// The derived people and organization units: the rules as pure functions (the parent walk, the
// archived order, the counts, the delete blocker's words), then the units over a real server's
// lists following the local edits, and what a loading or failed base list reads as.

#include "tests/app/features/people/people_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace people_test;
using toolkit::time::Timestamp;

// Noon UTC on a day of March 2026, so a higher day number is a later time.
Timestamp at(int day)
{
    return Timestamp::utc(2026, 3, day, 12);
}

// Without `archivedDay` the organization is active. The creation day is always 1, and the name is
// read as UTF-8 so that tests can use accented letters.
Organization org(const char *id, const char *name, std::optional<QString> parent = std::nullopt,
                 std::optional<int> archivedDay = std::nullopt, int updatedDay = 1)
{
    Organization o;
    o.id = QString::fromLatin1(id);
    o.name = QString::fromUtf8(name);
    o.parentOrganizationId = std::move(parent);
    o.createdAt = at(1);
    o.updatedAt = at(updatedDay);
    if (archivedDay)
        o.archivedAt = at(*archivedDay);
    return o;
}

// The id serves as the name too, and an archived person is archived on day 2.
PersonWithOrg person(const char *id, std::optional<QString> organization, bool archived = false)
{
    PersonWithOrg p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.organizationId = std::move(organization);
    p.createdAt = at(1);
    p.updatedAt = at(1);
    if (archived)
        p.archivedAt = at(2);
    return p;
}

// Keeps the list's order, so comparing the result checks the sorting as well as the content. The
// plain TEST cases have no fixture, and so cannot reach its idsOf.
template<typename T>
QStringList ids(const QList<T> &list)
{
    QStringList out;
    for (const T &item : list)
        out << item.id;
    return out;
}

TEST(PeopleRules, ParentCandidatesLeaveOutTheOrganizationAndEverythingBelowIt)
{
    const QString x = QStringLiteral("x");
    struct Case {
        const char *name;
        QList<Organization> all;
        QStringList expected;
    };
    // In the second case c hangs under x and g under c, so both drop out and "o" is left. In the
    // third, c is archived and no candidate itself, yet the walk must still pass through it: over
    // active organizations alone, g would lose its link to x and be offered. In the last, c and d
    // are each other's parent and neither leads to x, so both stay, and the call has to return in
    // spite of the loop.
    const Case cases[] = {
        {"no descendants: every other active one, by name ignoring case",
         {org("x", "X"), org("b", "beta"), org("a", "Alpha"), org("c", "Gamma", std::nullopt, 2)},
         {"a", "b"}},
        {"child and grandchild",
         {org("x", "X"), org("c", "Child", x), org("g", "Grandchild", QStringLiteral("c")), org("o", "Other")},
         {"o"}},
        {"the middle one archived still keeps the grandchild out",
         {org("x", "X"), org("c", "Child", x, 2), org("g", "Grandchild", QStringLiteral("c")), org("o", "Other")},
         {"o"}},
        {"the organization itself need not be listed",
         {org("c", "Child", x), org("o", "Other")},
         {"o"}},
        {"a loop below it ends the walk",
         {org("x", "X"), org("c", "C", QStringLiteral("d")), org("d", "D", QStringLiteral("c")), org("o", "O")},
         {"c", "d", "o"}},
    };
    // The list is sorted before the candidates are picked, and the expected ids are in that name
    // order: in the first case "a" (Alpha) comes before "b" (beta), although b is given first.
    for (const Case &c : cases)
        EXPECT_EQ(ids(people::parentCandidates(people::sortedByName(c.all), x)), c.expected) << c.name;
}

TEST(PeopleRules, ArchivedOnesComeLatestFirstAndChildrenByName)
{
    // Archived on days 3, 5 and 4, so latest first gives c, d, a. The order given and the order by
    // name would both start with a.
    const QList<Organization> all{org("a", "A", std::nullopt, 3), org("b", "B"), org("c", "C", std::nullopt, 5),
                                  org("d", "D", std::nullopt, 4)};
    EXPECT_EQ(ids(people::archivedOf(all)), (QStringList{"c", "d", "a"}));
    EXPECT_EQ(ids(people::activeOf(all)), QStringList{"b"});
    // "Other" has a different parent and "Retired" is archived, so neither is expected.
    // Lower-casing puts "Ypsilon" between "alpha" and "zeta"; compared as written, its capital Y
    // would come before every small letter. The two accented names come last, and b before m
    // decides between them.
    const QList<Organization> children{org("z", "zeta", QStringLiteral("p")), org("y", "Ypsilon", QStringLiteral("p")),
                                       org("q", "Other", QStringLiteral("q")), org("e", "\u00c9mile", QStringLiteral("p")),
                                       org("b", "\u00e9b\u00e8ne", QStringLiteral("p")), org("a", "alpha", QStringLiteral("p")),
                                       org("r", "Retired", QStringLiteral("p"), 2)};
    // Lower-cased and compared code by code: "é" comes after every ASCII letter.
    EXPECT_EQ(ids(people::childrenOf(people::sortedByName(children), QStringLiteral("p"))),
              (QStringList{"a", "y", "z", "b", "e"}));
}

TEST(PeopleRules, CountsAndTheDeleteBlocker)
{
    // Two active people in "o", one without an organization, and one archived in "p".
    const QList<PersonWithOrg> listed{person("1", QStringLiteral("o")), person("2", QStringLiteral("o")),
                                      person("3", std::nullopt), person("4", QStringLiteral("p"), true)};
    // activeOf takes out person 4 before the count, so "p" gets no entry at all, and person 3
    // makes no entry for a missing organization. What remains is o = 2.
    const models::CountsByKey counts = people::peopleCounts(people::activeOf(listed));
    EXPECT_EQ(counts.counts, (QMap<QString, qint64>{{"o", 2}})) << "archived people and none count for nothing";
    EXPECT_EQ(ids(people::peopleOf(listed, QStringLiteral("o"))), (QStringList{"1", "2"}));

    // No people means no blocker, which is nullopt and not an empty text. The next two checks
    // cover the singular "1 person" and the plural "3 people".
    EXPECT_EQ(people::organizationDeleteBlocker(QStringLiteral("Acme"), 0), std::nullopt);
    EXPECT_EQ(people::organizationDeleteBlocker(QStringLiteral("Acme"), 1),
              QStringLiteral("\"Acme\" still has 1 person. Move them to another organization first, or archive this one."));
    EXPECT_EQ(people::organizationDeleteBlocker(QStringLiteral("Acme"), 3),
              QStringLiteral("\"Acme\" still has 3 people. Move them to another organization first, or archive this one."));
}

class PeopleUnits : public PeopleOnServer {
protected:
    template<typename U>
    auto watched(const U &unit)
    {
        // The listener does nothing; it is there so that the unit has a subscriber while the test
        // edits the lists. The value is read after subscribing.
        m_watches.push_back(window().listen(unit, [](const auto *, const auto &) {}));
        return window().read(unit);
    }
    // Holds the subscriptions for the whole test. As a member of the derived fixture it is
    // destroyed before the members of the base.
    std::vector<toolkit::state::Subscription> m_watches;
};

TEST_F(PeopleUnits, TheUnitsFollowTheLocalEditsOfTheBaseLists)
{
    const Organization acme = serverOrganization("Acme");
    // Beta is Acme's child, and both people belong to Acme, so each unit below has a known answer
    // for Acme's id.
    const Organization beta = serverOrganization("Beta", Json{{"parent_organization_id", text(acme.id)}});
    const Person ann = serverPerson("Ann", Json{{"organization_id", text(acme.id)}});
    const Person bo = serverPerson("Bo", Json{{"organization_id", text(acme.id)}});
    (void)organizationList();
    (void)peopleList();
    // The lists' background refreshes land before the edits, which the server never hears of.
    ASSERT_TRUE(waitUntil([] { return api::requestsInFlight() == 0; }));
    // Runs what the finished requests left in the event loop, so that a late reply does not
    // overwrite the local edits.
    testing_support::processEvents();
    EXPECT_EQ(watched(people::peopleCountByOrganizationProvider).counts.value(acme.id), 2);
    EXPECT_EQ(ids(watched(people::peopleByOrgProvider(acme.id))).size(), 2);
    EXPECT_EQ(ids(watched(people::childOrganizationsProvider(acme.id))), QStringList{beta.id});
    // Beta is the one other organization, and it lies below Acme, so nothing is left to offer as a
    // parent.
    EXPECT_EQ(ids(watched(people::organizationParentCandidatesProvider(acme.id))), QStringList());
    EXPECT_EQ(people::peopleByOrgProvider(acme.id).describe(), "peopleByOrgProvider(" + acme.id + ")");

    // Archiving: out of the active list, at the head of the archived one.
    Organization archived = *listedOrganization(beta.id);
    // Day 5 against day 1 for Acme. Acme is replaced first and Beta second, so the expected order,
    // Beta then Acme, follows the archive dates and not the order in the base list or of the
    // edits.
    archived.archivedAt = at(5);
    Organization older = *listedOrganization(acme.id);
    older.archivedAt = at(1);
    organizations().replaceLocal(older);
    organizations().replaceLocal(archived);
    // These two units were not passed to watched, and they are read straight after the edits; the
    // watched ones further down are read after a flush.
    EXPECT_EQ(ids(window().read(people::archivedOrganizationsProvider)), (QStringList{beta.id, acme.id}));
    EXPECT_EQ(window().read(people::activeOrganizationsProvider), QList<Organization>());

    // Archived people count for nothing, and an organization with none has no entry.
    for (const Person &p : {ann, bo}) {
        // `p` lends just its id. The edit starts from the list's own record, since replaceLocal is
        // given a PersonWithOrg and serverPerson returned a Person.
        PersonWithOrg gone = *listedPerson(p.id);
        gone.archivedAt = toolkit::time::clock().now();
        people().replaceLocal(gone);
    }
    window().flush(); // the watched units rebuild on the next turn of the event loop
    EXPECT_TRUE(window().read(people::peopleByOrgProvider(acme.id)).isEmpty());
    // Asks for the key itself, because value() would give 0 both for a missing entry and for one
    // that counts nobody.
    EXPECT_FALSE(window().read(people::peopleCountByOrganizationProvider).counts.contains(acme.id));
    EXPECT_EQ(window().read(people::archivedPeopleProvider).size(), 2);
}

TEST_F(PeopleUnits, LocalEditsMakeNewListsAndKeepOneRecordPerId)
{
    const Organization acme = serverOrganization("Acme");
    const QList<Organization> loaded = organizationList();
    // A second copy, taken from the provider's value before the edits. The last check compares it
    // with `loaded` to show that edits build a new list and leave this one as it was.
    const QList<Organization> handedOut = window().read(storage::organizationsProvider).value();

    // A record under an id that the list has never held: replacing it must change nothing, while
    // inserting it further down must add it.
    Organization stranger = acme;
    stranger.id = newId();
    organizations().replaceLocal(stranger);
    EXPECT_EQ(organizations().current(), loaded) << "an id the list lacks adds nothing";

    Organization renamed = acme;
    renamed.name = QStringLiteral("Acme 2");
    // Inserting under an id already in the list replaces that record: one entry before, one after,
    // now named "Acme 2".
    organizations().insertLocal(renamed);
    EXPECT_EQ(idsOf(organizations().current()), QStringList{acme.id}) << "the same id is dropped first";
    EXPECT_EQ(organizations().current()[0].name, "Acme 2");
    // The list now grows to two, with the inserted record ahead of the renamed one. Removing
    // Acme's id then leaves the stranger alone.
    organizations().insertLocal(stranger);
    EXPECT_EQ(idsOf(organizations().current()), (QStringList{stranger.id, acme.id}));
    organizations().removeLocal(acme.id);
    EXPECT_EQ(idsOf(organizations().current()), QStringList{stranger.id});
    EXPECT_EQ(handedOut, loaded) << "a list once handed out never changes";
}

TEST_F(PeopleUnits, ALoadingOrFailedBaseListReadsAsEmpty)
{
    (void)serverOrganization("Acme");
    // Has to be set before the list is first read, because that read sends the request which is to
    // be held.
    hold("orgs", "GET", QStringLiteral("/organizations"));
    // Watching the derived unit is enough to start the base list's load; the next line waits for
    // the request it caused.
    EXPECT_TRUE(watched(people::activeOrganizationsProvider).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return caught("orgs"); }));
    EXPECT_TRUE(window().read(storage::organizationsProvider).isLoading());
    // While the request is held the derived units give an empty list, so a caller cannot tell
    // "loading" from "no records" here and must ask the base provider.
    EXPECT_TRUE(window().read(people::activeOrganizationsProvider).isEmpty());
    EXPECT_TRUE(window().read(people::organizationParentCandidatesProvider(newId())).isEmpty());
    release("orgs");
    // The same watched unit goes from empty to one record once the reply is let through, so the
    // early empty answer does not stick.
    ASSERT_TRUE(waitUntil([&] { return window().read(people::activeOrganizationsProvider).size() == 1; }));

    // The people list has not been read yet in this test, so its first load is the request that
    // gets refused.
    refuseNext("GET", QStringLiteral("/people"), 422);
    EXPECT_TRUE(watched(people::peopleCountByOrganizationProvider).counts.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return window().read(storage::peopleProvider).hasError(); }));
    // The error stays on the base provider; the units built on it read as empty lists.
    EXPECT_TRUE(window().read(people::activePeopleProvider).isEmpty());
    EXPECT_TRUE(window().read(people::archivedPeopleProvider).isEmpty());
}

} // namespace
