// The rules of the two lists without widgets: counts, searches, orders, the organization tree
// (loops of parents included), the groups of people, the rows' entrance delays, the tree's drop
// rules and the texts and marks of one person.

#include "app/features/people/state/people_list_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace people;
using models::OrgSortOption;
using models::PeopleSortOption;
using toolkit::time::Timestamp;

// Builds an organization with just what the rules look at. The day, a day of March 2025, serves to
// order records by date, and both timestamps are the same. A parent is given by id and need not
// exist in any list.
Organization orgRecord(const QString &id, const QString &name, std::optional<QString> parent = std::nullopt,
                 std::optional<QString> domain = std::nullopt, int day = 1)
{
    Organization o;
    o.id = id;
    o.name = name;
    o.parentOrganizationId = std::move(parent);
    o.domain = std::move(domain);
    o.createdAt = Timestamp::utc(2025, 3, day, 9);
    o.updatedAt = o.createdAt;
    return o;
}

// The counterpart for people. It sets the joined organization name but no organization id, since
// the groups and searches tested here go by that name.
PersonWithOrg personRecord(const QString &id, const QString &name, std::optional<QString> organization = std::nullopt,
                     std::optional<QString> email = std::nullopt, int day = 1)
{
    PersonWithOrg p;
    p.id = id;
    p.name = name;
    p.organizationName = std::move(organization);
    p.email = std::move(email);
    p.createdAt = Timestamp::utc(2025, 3, day, 9);
    p.updatedAt = p.createdAt;
    return p;
}

// Works for any record with a name, so organizations and people are compared in the same way.
template<typename T>
QStringList namesOf(const QList<T> &list)
{
    QStringList names;
    for (const T &item : list)
        names << item.name;
    return names;
}

// Writes the tree as lines with two blanks for each level, so one comparison covers both order and
// depth: an entry at depth 2 starts with four blanks.
QStringList treeOf(const QList<Organization> &organizations)
{
    QStringList lines;
    for (const OrganizationTreeEntry &entry : organizationTree(organizations))
        lines << QString(entry.depth * 2, QLatin1Char(' ')) + entry.organization.name;
    return lines;
}

TEST(OrganizationsList, CountLine)
{
    EXPECT_EQ(organizationCountLine(1), "1 organization");
    // Only 1 takes the singular; zero reads as a plural.
    EXPECT_EQ(organizationCountLine(0), "0 organizations");
    EXPECT_EQ(organizationCountLine(12), "12 organizations");
}

TEST(OrganizationsList, TheSearchTrimsAndIgnoresCaseOverNameAndWebsite)
{
    const QList<Organization> all{orgRecord("1", "Acme Corp"), orgRecord("2", "Globex", std::nullopt, "acme-partners.com"),
                                  orgRecord("3", "Initech")};
    struct Case {
        const char *query;
        QStringList expected;
    };
    const Case cases[] = {
        {"acme", {"Acme Corp", "Globex"}},   // the second only by its website
        {"  ACME ", {"Acme Corp", "Globex"}}, // blanks and case do not matter
        {"   ", {"Acme Corp", "Globex", "Initech"}},
        {"", {"Acme Corp", "Globex", "Initech"}},
        {"zzz", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(organizationsMatching(all, c.query)), c.expected) << c.query;
    // The blanks are ignored in the search itself but kept in the message.
    EXPECT_EQ(noOrganizationsMatching(" zz "), "No organizations matching \" zz \"") << "the query as typed";
}

TEST(OrganizationsList, SortsByNameOrNewestFirstWithoutTouchingTheGivenList)
{
    const QList<Organization> all{orgRecord("1", "beta", {}, {}, 3), orgRecord("2", "Alpha", {}, {}, 1), orgRecord("3", "gamma", {}, {}, 2)};
    EXPECT_EQ(namesOf(sortedOrganizations(all, OrgSortOption::alphabetical)), (QStringList{"Alpha", "beta", "gamma"}));
    // The days are 3, 1 and 2, so newest first gives beta, gamma, Alpha.
    EXPECT_EQ(namesOf(sortedOrganizations(all, OrgSortOption::dateAdded)), (QStringList{"beta", "gamma", "Alpha"}));
    // The given list keeps its order: the sort works on a copy.
    EXPECT_EQ(namesOf(all), (QStringList{"beta", "Alpha", "gamma"}));
}

TEST(OrganizationsList, TheFormFollowsTheQueryAndTheParents)
{
    const QList<Organization> flat{orgRecord("1", "A"), orgRecord("2", "B")};
    const QList<Organization> withParent{orgRecord("1", "A"), orgRecord("2", "B", "1")};
    // The parent is not in the list, which must not turn the form back to flat.
    const QList<Organization> parentGone{orgRecord("2", "B", "archived-or-deleted")};
    EXPECT_EQ(organizationsForm(flat, ""), OrganizationsForm::flat);
    EXPECT_EQ(organizationsForm(withParent, ""), OrganizationsForm::tree);
    EXPECT_EQ(organizationsForm(parentGone, ""), OrganizationsForm::tree) << "a parent id is enough, listed or not";
    // The query is looked at before the parents: the same list without a query is a tree.
    EXPECT_EQ(organizationsForm(withParent, "b"), OrganizationsForm::flat) << "a search always lists flat";
    EXPECT_EQ(organizationsForm({}, "zzz"), OrganizationsForm::noMatch);
}

TEST(OrganizationTree, EachLevelByNameWithSubOrganizationsRightUnderTheirParent)
{
    const QList<Organization> all{orgRecord("z", "Zeta"),         orgRecord("a", "acme"),          orgRecord("s", "Sales", "a"),
                                  orgRecord("e", "Emea", "s"),      orgRecord("b", "Board", "a"),    orgRecord("o", "Orphan", "gone")};
    // The input is mixed up on purpose. "acme" comes before "Orphan" and "Zeta" only because case
    // is ignored. Orphan's parent is not in the list, so it stands as a root, and Emea is two
    // levels down, under Sales.
    EXPECT_EQ(treeOf(all), (QStringList{"acme", "  Board", "  Sales", "    Emea", "Orphan", "Zeta"}));
}

TEST(OrganizationTree, OrganizationsOnALoopOfParentsStandAsRoots)
{
    // A loop of two, a loop of one, and one hanging below a loop.
    const QList<Organization> all{orgRecord("a", "A", "b"), orgRecord("b", "B", "a"), orgRecord("c", "C", "c"), orgRecord("d", "D", "a"),
                                  orgRecord("r", "Root")};
    // A and B name each other and C names itself, so these three become roots. D is not on the
    // loop itself and stays under its parent A. Five organizations go in and five lines come out.
    EXPECT_EQ(treeOf(all), (QStringList{"A", "  D", "B", "C", "Root"})) << "nothing is left out";
}

TEST(OrganizationTree, DropRules)
{
    const Organization parent = orgRecord("p", "Parent");
    const Organization child = orgRecord("c", "Child", "p");
    const Organization other = orgRecord("o", "Other");
    // The first argument is the organization being moved, the second the one it is dropped on.
    EXPECT_FALSE(acceptsAsParent(child, child)) << "not onto itself";
    EXPECT_FALSE(acceptsAsParent(child, parent)) << "not onto its own parent";
    EXPECT_TRUE(acceptsAsParent(child, other));
    // Parent under Child would close a loop, yet it passes: this rule compares just the two
    // records and does not walk up the chain.
    EXPECT_TRUE(acceptsAsParent(parent, child)) << "the cycle check is the drop's, with the candidates";
    EXPECT_TRUE(acceptsParentRemoval(child));
    EXPECT_FALSE(acceptsParentRemoval(parent)) << "a root has no parent to lose";
}

TEST(OrganizationRows, FlatRowsWaitAtMostHalfASecondAndTreeRowsStagger)
{
    QList<Organization> many;
    for (int i = 0; i < 14; ++i)
        many << orgRecord(QString::number(i), QStringLiteral("Org %1").arg(i, 2, 10, QLatin1Char('0')));
    // The numbers are padded to two digits, "Org 00" to "Org 13", so that order by name is the
    // same as order by number.
    const QList<PeopleListRow> flat = organizationRows(many, OrganizationsForm::flat, {});
    ASSERT_EQ(flat.size(), 14);
    EXPECT_EQ(flat[0].entranceDelay, std::chrono::milliseconds(0));
    // 50 ms for each row before it: 3 times 50 is 150.
    EXPECT_EQ(flat[3].entranceDelay, std::chrono::milliseconds(150));
    EXPECT_EQ(flat[10].entranceDelay, std::chrono::milliseconds(500)) << "the 11th row";
    // 13 times 50 would be 650, so the limit of 500 holds.
    EXPECT_EQ(flat[13].entranceDelay, std::chrono::milliseconds(500));

    // Org 01 moves under Org 00, which leaves every row at its old position; the indexes below
    // still mean the same organizations.
    many[1].parentOrganizationId = many[0].id;
    const QList<PeopleListRow> tree = organizationRows(many, OrganizationsForm::tree, {});
    EXPECT_EQ(tree[1].depth, 1);
    // The tree uses a shorter step: 9 times 25 is 225.
    EXPECT_EQ(tree[9].entranceDelay, std::chrono::milliseconds(225));
    // No delay at all is told apart from a delay of zero, which the first flat row has.
    EXPECT_EQ(tree[10].entranceDelay, std::nullopt) << "from the tenth on there at once";
    EXPECT_TRUE(organizationRows(many, OrganizationsForm::noMatch, {}).isEmpty());
}

TEST(OrganizationRows, EachRowCountsItsActivePeople)
{
    models::CountsByKey counts;
    // The counts are kept by organization id. "2" has no entry, and a missing one reads as zero.
    counts.counts.insert("1", 3);
    const QList<PeopleListRow> rows = organizationRows({orgRecord("1", "A"), orgRecord("2", "B")}, OrganizationsForm::flat, counts);
    EXPECT_EQ(rows[0].peopleCount, 3);
    EXPECT_EQ(rows[1].peopleCount, 0);
}

TEST(PeopleList, CountLineWithThousands)
{
    EXPECT_EQ(peopleCountLine(1), "1 person");
    EXPECT_EQ(peopleCountLine(2), "2 people");
    EXPECT_EQ(peopleCountLine(1234), "1,234 people");
}

TEST(PeopleList, TheSearchIsNotTrimmedAndLooksAtNameOrganizationAndEmail)
{
    const QList<PersonWithOrg> all{personRecord("1", "Tom", "Acme"), personRecord("2", "Ann", std::nullopt, "jack@place.org"),
                                   personRecord("3", "Mary Jane"), personRecord("4", "Zed", "Other"),
                                   personRecord("5", "Zoë", "Ärzte Berlin")};
    struct Case {
        const char *text;
        QStringList expected;
    };
    const Case cases[] = {
        {"ac", {"Tom", "Ann"}},
        {"AC", {"Tom", "Ann"}},
        {" ", {"Mary Jane", "Zoë"}}, // only those with a space somewhere
        {"", {"Tom", "Ann", "Mary Jane", "Zed", "Zoë"}},
        {"nobody", {}},
        {"ne", {"Mary Jane"}},        // at the very end of the text
        {"jane ", {}},                // one character past it
        {"ZOË", {"Zoë"}},             // beyond ASCII, through the full table
        {"ärzte b", {"Zoë"}},
        {"zo", {"Zoë"}},
        {"ë", {"Zoë"}},
    };
    // The text is put in quotes in the message, so that a failing case with blanks can be told
    // from the others.
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(peopleMatching(all, c.text)), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(noPeopleMatching("Zz "), "No people matching \"Zz \"");
}

TEST(PeopleList, GroupsByTheJoinedNameCaseSensitiveWithNoOrganizationLast)
{
    const QList<PersonWithOrg> all{personRecord("1", "Bo", "beta"), personRecord("2", "Cy"), personRecord("3", "Al", "Alpha"),
                                   personRecord("4", "Di", "beta")};
    // Headers and people come back in one flat list of rows, told apart by their kind.
    const QList<PeopleListRow> rows = peopleRows(all, PeopleSortOption::byOrganization);
    QStringList shown;
    // Each row becomes one text, so a single comparison covers the order, the titles and the
    // counts of the headers.
    for (const PeopleListRow &row : rows)
        shown << (row.kind == PeopleListRow::Kind::groupHeader ? row.title + QStringLiteral(" (%1)").arg(row.count)
                                                               : row.person.name);
    // Bo and Di stand apart in the input and still share one "beta" header, in the order they were
    // given. Cy has no organization and goes to the last group.
    EXPECT_EQ(shown, (QStringList{"Alpha (1)", "Al", "beta (2)", "Bo", "Di", "No organization (1)", "Cy"}));
    EXPECT_FALSE(rows[1].showOrganization) << "the header names the organization";
}

TEST(PeopleList, GroupedRowsWaitAtMostHalfASecondToo)
{
    QList<PersonWithOrg> crowd;
    for (int i = 0; i < 30; ++i)
        crowd << personRecord(QString::number(i), QStringLiteral("P%1").arg(i), "Acme");
    const QList<PeopleListRow> rows = peopleRows(crowd, PeopleSortOption::byOrganization);
    // Thirty people and one header.
    ASSERT_EQ(rows.size(), 31);
    // Row 0 is the header and does not count for the delays: the first person under it starts at
    // zero.
    EXPECT_EQ(rows[1].entranceDelay, std::chrono::milliseconds(0));
    EXPECT_EQ(rows[30].entranceDelay, std::chrono::milliseconds(500)) << "the thirtieth does not wait 1,450 ms";
}

TEST(PeopleList, FlatOrdersByNameOrNewest)
{
    const QList<PersonWithOrg> all{personRecord("1", "bob", {}, {}, 1), personRecord("2", "Amy", {}, {}, 3), personRecord("3", "Cal", {}, {}, 2)};
    // A flat list has no headers, so every row can be read as a person.
    const auto names = [](const QList<PeopleListRow> &rows) {
        QStringList out;
        for (const PeopleListRow &row : rows)
            out << row.person.name;
        return out;
    };
    // "bob" stands between Amy and Cal because case is ignored; by plain character codes it would
    // come last.
    EXPECT_EQ(names(peopleRows(all, PeopleSortOption::alphabetical)), (QStringList{"Amy", "bob", "Cal"}));
    EXPECT_EQ(names(peopleRows(all, PeopleSortOption::dateAdded)), (QStringList{"Amy", "Cal", "bob"}));
    // Without headers the row itself has to name the organization.
    EXPECT_TRUE(peopleRows(all, PeopleSortOption::dateAdded)[0].showOrganization);
}

TEST(Person, SubtitleContactLineAndAccessibleName)
{
    // One record loses its fields step by step, so each check depends on the changes before it and
    // the order must stay.
    PersonWithOrg p = personRecord("1", "Tom", "Acme", "tom@acme.com");
    p.role = "CTO";
    EXPECT_EQ(personSubtitle(p), "CTO at Acme");
    EXPECT_EQ(personContactLine(p), "CTO");
    p.role.reset();
    // Without a role the subtitle is the organization alone, while the contact line moves on to
    // the email.
    EXPECT_EQ(personSubtitle(p), "Acme");
    EXPECT_EQ(personContactLine(p), "tom@acme.com");
    p.organizationName = "";
    // An empty organization name counts as none, so the email is next.
    EXPECT_EQ(personSubtitle(p), "tom@acme.com");
    p.email.reset();
    // With nothing left to show there is no subtitle at all, rather than an empty one.
    EXPECT_EQ(personSubtitle(p), std::nullopt);
    // The organization name is still the empty text here, and the accessible name leaves that part
    // out.
    EXPECT_EQ(personAccessibleName(p), "Person: Tom");
    p.organizationName = "Acme";
    EXPECT_EQ(personAccessibleName(p), "Person: Tom, Organization: Acme");
}

TEST(Person, InitialsOfNames)
{
    struct Case {
        const char *name;
        const char *initials;
    };
    // Initials are in capitals and come from the first two words at most: the third word of "ada
    // byron lovelace" is dropped, and its double blank does not count as a word. A name without
    // any letters to take gives "?".
    const Case cases[] = {{"acme works", "AW"}, {"ada  byron lovelace", "AB"}, {"Plato", "P"}, {"   ", "?"}, {"", "?"}};
    for (const Case &c : cases) {
        EXPECT_EQ(personInitials(c.name), c.initials) << c.name;
        // People and organizations follow the same rule for these names.
        EXPECT_EQ(organizationInitials(c.name), c.initials) << c.name;
    }
}

TEST(Person, TheAvatarColourIsTheUnsignedHashOfTheIdModEight)
{
    // FNV-1a of "a" is 0xE40C292C, which leaves 4: the fifth colour.
    EXPECT_EQ(personAvatarColor("a"), 0x8B5FAC);
    // The same id gives the same colour on a second call.
    EXPECT_EQ(personAvatarColor("a"), personAvatarColor(QStringLiteral("a")));
    // Ids whose signed hash would be negative still land on one of the eight.
    const QList<quint32> palette{0x9B8369, 0x54784A, 0x046F84, 0xCD6F03, 0x8B5FAC, 0x179698, 0x9A5D00, 0x5E87D2};
    // The ids end in a character beyond ASCII, so the hash is also tried on more than plain
    // letters and digits.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(palette.contains(personAvatarColor(QStringLiteral("id-%1-ü").arg(i))));
}

} // namespace
