/*
 * Checks that organization and person records, and the requests made for them, turn into the
 * expected values, JSON bodies and printed text. Sample JSON texts and personRow() supply complete
 * server objects; a test parses one afresh, changes or erases a key if it needs to, and reads it,
 * so no test depends on another's changes. Reads mostly go through readBoth or tryReadBoth, which
 * also hold the on-demand text reader to the tree reader's answer. Request bodies are checked in
 * the other direction, from a filled C++ struct to literal JSON, by value and by key order.
 */
#include "app/models/organization.h"
#include "app/models/person.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;
using record_checks::expectRoundTrip;

namespace {


// Every key is present, because the round trip compares key lists and a left-out key would be
// written back as an extra one. The version is 3 rather than the default 1, so a version that was
// ignored on reading would show.
const char *kOrganization = R"({"id": "o2", "name": "Acme Labs", "domain": "acme.example",
  "logo_url": "https://acme.example/logo.png", "color": "#8E6B8E", "icon": "58713",
  "notes": "Supplier", "parent_organization_id": "o1", "created_at": "2024-02-01T10:00:00.000Z",
  "updated_at": "2024-02-03T10:00:00.500Z", "archived_at": null, "version": 3})";

// Complements the organization sample: here archived_at holds a time and avatar_url is null. The
// times carry three fraction digits, even when zero, since the round trip compares the written
// text exactly.
const char *kPerson = R"({"id": "pe1", "name": "Ann Lee", "email": "ann@acme.example",
  "phone": "+44 20 7946 0000", "avatar_url": null, "organization_id": "o2", "role": "CTO",
  "notes": "Met at the fair", "created_at": "2024-02-01T10:00:00.000Z",
  "updated_at": "2024-02-01T10:00:00.000Z", "archived_at": "2024-04-01T00:00:00.000Z",
  "version": 2})";

// Builds the object that PersonWithOrg reads: the twelve keys of kPerson plus organization_name
// directly after organization_id.
Json personRow()
{
    Json row = Json::object();
    const Json person = Json::parse(kPerson);
    // Copying key by key puts the extra name in the middle. Assigning it to a finished copy would
    // append it after version, and the round trip's key order check would then fail.
    for (auto it = person.begin(); it != person.end(); ++it) {
        row[it.key()] = it.value();
        if (it.key() == "organization_id")
            row["organization_name"] = "Acme Labs";
    }
    return row;
}


TEST(PeopleRecords, ReadTheServerFormAndWriteItBackKeyForKey)
{
    expectRoundTrip<Organization>(Json::parse(kOrganization));
    expectRoundTrip<Person>(Json::parse(kPerson));
    // Twelve person keys and one added name. If organization_id were renamed in the sample, the
    // name would not be inserted and this stops the test before the round trip.
    ASSERT_EQ(personRow().size(), 13u);
    expectRoundTrip<PersonWithOrg>(personRow());
}

TEST(PeopleRecords, DefaultsAndNones)
{
    // Two absent keys with different outcomes: version has a default of 1, while the parent has
    // none and reads as nullopt.
    Json org = Json::parse(kOrganization);
    org.erase("version");
    org.erase("parent_organization_id");
    const Organization o = readBoth<Organization>(org);
    EXPECT_EQ(o.version, 1);
    EXPECT_EQ(o.parentOrganizationId, std::nullopt);

    Json row = personRow();
    // The name can be null while the id stays "o2"; neither field is derived from the other on
    // reading.
    row["organization_name"] = nullptr;
    const PersonWithOrg p = readBoth<PersonWithOrg>(row);
    EXPECT_EQ(p.organizationId, QStringLiteral("o2"));
    EXPECT_EQ(p.organizationName, std::nullopt);

    // Holds little beyond the required keys. The version 2.9 loses its fraction and reads as 2,
    // and the times are accepted without fraction digits.
    const Person minimal = readBoth<Person>(Json::parse(R"({"id": "p", "name": "N",
      "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z",
      "version": 2.9})"));
    EXPECT_EQ(minimal.version, 2);
    EXPECT_EQ(minimal.email, std::nullopt);
    EXPECT_EQ(minimal.archivedAt, std::nullopt);

    // A written person's version: missing or null reads 1, a whole number sent as a real its value.
    struct VersionCase {
        const char *name;
        // Json() and Json(nullptr) are the same null value, so the value alone cannot separate the
        // first two cases; the loop goes by the name.
        Json version; // null: the key is left out
        qint64 expected;
    };
    const VersionCase versions[] = {
        {"missing", Json(), 1}, {"null", Json(nullptr), 1}, {"real", Json(3.0), 3}, {"whole", Json(4), 4}};
    for (const VersionCase &c : versions) {
        Json person = Json::parse(kPerson);
        // The sample's own version is 2, which none of the cases expects, so a version left over
        // from the sample would fail the comparison.
        person.erase("version");
        if (std::string(c.name) != "missing")
            person["version"] = c.version;
        EXPECT_EQ(readBoth<Person>(person).version, c.expected) << c.name;
    }
}

TEST(PeopleRecords, CreateRequestsFromARecordCopyItsFieldsButNotItsId)
{
    const Organization org = readBoth<Organization>(Json::parse(kOrganization));
    const CreateOrganizationRequest fromOrg = CreateOrganizationRequest::fromOrganization(org);
    // The source record has id "o2", yet the request carries none. The body still holds the key,
    // as "id": null.
    EXPECT_EQ(fromOrg.id, std::nullopt);
    EXPECT_EQ(toJson(fromOrg), Json::parse(R"({"id": null, "name": "Acme Labs",
      "domain": "acme.example", "logo_url": "https://acme.example/logo.png", "color": "#8E6B8E",
      "icon": "58713", "notes": "Supplier", "parent_organization_id": "o1"})"));
    // The source is the joined row, but organization_name stays out of the body along with the
    // timestamps, archived_at and version; only organization_id carries the link.
    const CreatePersonRequest fromPerson = CreatePersonRequest::fromPerson(readBoth<PersonWithOrg>(personRow()));
    EXPECT_EQ(toJson(fromPerson), Json::parse(R"({"id": null, "name": "Ann Lee",
      "email": "ann@acme.example", "phone": "+44 20 7946 0000", "avatar_url": null,
      "organization_id": "o2", "role": "CTO", "notes": "Met at the fair"})"));
}

// Expects a read of R to fail for each single fault put into `full`, which must itself be a valid
// object; otherwise the checks would pass for the wrong reason. Four keys with three bad values
// and one removal each give 16 reads, followed by two further faults.
template<typename R>
void expectRequiredKeys(const Json &full)
{
    for (const char *key : {"id", "name", "created_at", "updated_at"}) {
        for (const Json &bad : {Json(nullptr), Json(42), Json::object()}) {
            // A fresh copy for each value keeps the faults apart, so a refusal can only come from
            // the key under test.
            Json object = full;
            object[key] = bad;
            EXPECT_FALSE(tryReadBoth<R>(object)) << R::kRecordName << "." << key << " = "
                                                 << bad.dump();
        }
        Json object = full;
        object.erase(key);
        EXPECT_FALSE(tryReadBoth<R>(object)) << R::kRecordName << "." << key << " missing";
    }
    Json badTime = full;
    // The JSON type is right here, a string, so the failure has to come from parsing the text:
    // there is no month 13.
    badTime["updated_at"] = "2024-13-45";
    EXPECT_FALSE(tryReadBoth<R>(badTime)) << R::kRecordName << " unparsable timestamp";
    Json badText = full;
    // Being optional excuses a null or an absent key, but not a value of another type.
    badText["notes"] = true;
    EXPECT_FALSE(tryReadBoth<R>(badText)) << R::kRecordName << " mistyped optional";
}

TEST(PeopleRecords, RequiredFieldsMissingNullOrMistypedFailTheRead)
{
    expectRequiredKeys<Organization>(Json::parse(kOrganization));
    expectRequiredKeys<Person>(Json::parse(kPerson));
    expectRequiredKeys<PersonWithOrg>(personRow());
}

TEST(PeopleRecords, EqualityHashAndPrintedForm)
{
    const PersonWithOrg a = readBoth<PersonWithOrg>(personRow());
    // The copy must hash like its source. Changing only the joined name then has to alter both
    // equality and hash, which shows that this field takes part in both.
    PersonWithOrg b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    b.organizationName = QStringLiteral("Acme");
    EXPECT_NE(a, b);
    EXPECT_NE(hashRecord(a), hashRecord(b));

    // Start and end are matched separately, which leaves the notes and the first two timestamps
    // between them unchecked. The organization below is compared in full.
    EXPECT_TRUE(toString(a).startsWith(QStringLiteral(
        "PersonWithOrg(id: pe1, name: Ann Lee, email: ann@acme.example, "
        "phone: +44 20 7946 0000, avatarUrl: null, organizationId: o2, "
        "organizationName: Acme Labs, role: CTO, ")));
    EXPECT_TRUE(toString(a).endsWith(QStringLiteral(
        "archivedAt: 2024-04-01 00:00:00.000Z, version: 2)")));
    EXPECT_EQ(toString(readBoth<Organization>(Json::parse(kOrganization))),
              QStringLiteral("Organization(id: o2, name: Acme Labs, domain: acme.example, "
                             "logoUrl: https://acme.example/logo.png, color: #8E6B8E, "
                             "icon: 58713, notes: Supplier, parentOrganizationId: o1, "
                             "createdAt: 2024-02-01 10:00:00.000Z, "
                             "updatedAt: 2024-02-03 10:00:00.500Z, archivedAt: null, "
                             "version: 3)"));
    // The parent prints null rather than "kept", the word an untouched patch field prints, so it
    // is a plain optional. Removing a parent therefore needs the separate flag.
    EXPECT_TRUE(toString(UpdateOrganizationRequest{})
                    .endsWith(QStringLiteral("parentOrganizationId: null, "
                                             "clearParentOrganization: false)")));
}

// Starts from a value-initialized T and lets `set` fill in fields, so whatever it does not touch
// keeps its default. `set` has to take its argument by reference, or its changes would be lost
// with the copy.
template<typename T, typename F>
T madeRequest(F set)
{
    T record;
    set(record);
    return record;
}

// The body is already built when the table is constructed; the expected text is parsed later, in
// the loop. The name identifies the failing row.
struct PeopleBodyCase {
    const char *name;
    Json body;
    const char *expected;
};

TEST(PeopleRequests, BodiesHoldExactlyTheirKeysInOrder)
{
    // Create bodies write every key, null where nothing was set, while update bodies leave
    // untouched keys out. In the two full updates the logo and avatar values are set but absent
    // from the expected bodies: a new value for them does not travel.
    const std::vector<PeopleBodyCase> cases = {
        {"createOrganizationMinimal",
         toJson(madeRequest<CreateOrganizationRequest>([](CreateOrganizationRequest &r) {
             r.name = QStringLiteral("Acme");
         })),
         R"({"id": null, "name": "Acme", "domain": null, "logo_url": null, "color": null,
             "icon": null, "notes": null, "parent_organization_id": null})"},
        {"createOrganization",
         toJson(CreateOrganizationRequest{
             .id = QStringLiteral("o9"), .name = QStringLiteral("Acme"),
             .domain = QStringLiteral("acme.example"), .logoUrl = QStringLiteral("https://l"),
             .color = QStringLiteral("#000000"), .icon = QStringLiteral("1"),
             .notes = QStringLiteral("n"), .parentOrganizationId = QStringLiteral("o1")}),
         R"({"id": "o9", "name": "Acme", "domain": "acme.example", "logo_url": "https://l",
             "color": "#000000", "icon": "1", "notes": "n", "parent_organization_id": "o1"})"},
        {"updateOrganizationNothing", toJson(UpdateOrganizationRequest{}),
         R"({"clear_parent_organization": false})"},
        {"updateOrganizationName",
         toJson(madeRequest<UpdateOrganizationRequest>([](UpdateOrganizationRequest &r) {
             r.name = QStringLiteral("Acme");
         })),
         R"({"name": "Acme", "clear_parent_organization": false})"},
        {"updateOrganizationClearsDomainAndNotes",
         toJson(madeRequest<UpdateOrganizationRequest>([](UpdateOrganizationRequest &r) {
             // Clearing differs from leaving alone: these two keys travel as null, while the
             // untouched color and icon have no key.
             r.domain = models::cleared;
             r.notes = models::cleared;
         })),
         R"({"domain": null, "notes": null, "clear_parent_organization": false})"},
        {"updateOrganizationLeavesItsParent",
         toJson(madeRequest<UpdateOrganizationRequest>([](UpdateOrganizationRequest &r) {
             // The flag is written in each organization update, true or false, so its key appears
             // even in a body with no other change.
             r.clearParentOrganization = true;
         })),
         R"({"clear_parent_organization": true})"},
        {"updateOrganizationEmptyTextsTravel",
         toJson(madeRequest<UpdateOrganizationRequest>([](UpdateOrganizationRequest &r) {
             // A default-constructed QString still counts as a set value and is written as "", not
             // as null.
             r.color = QString();
             r.icon = QString();
         })),
         R"({"color": "", "icon": "", "clear_parent_organization": false})"},
        {"updateOrganization",
         toJson(UpdateOrganizationRequest{
             .name = QStringLiteral("N"), .domain = QStringLiteral("d"),
             .logoUrl = QStringLiteral("never sent"), .color = QStringLiteral("#111111"),
             .icon = QStringLiteral("2"), .notes = QStringLiteral("n"), .expectedVersion = 3,
             .parentOrganizationId = QStringLiteral("o1")}),
         R"({"name": "N", "domain": "d", "color": "#111111", "icon": "2", "notes": "n",
             "expected_version": 3, "parent_organization_id": "o1",
             "clear_parent_organization": false})"},
        {"createPersonWithoutOrganization",
         toJson(madeRequest<CreatePersonRequest>([](CreatePersonRequest &r) {
             r.id = QStringLiteral("pe9");
             r.name = QStringLiteral("Bo");
             r.email = QStringLiteral("bo@example.org");
         })),
         R"({"id": "pe9", "name": "Bo", "email": "bo@example.org", "phone": null,
             "avatar_url": null, "organization_id": null, "role": null, "notes": null})"},
        {"updatePersonNothing", toJson(UpdatePersonRequest{}), "{}"},
        {"updatePersonClearsTheEmail",
         toJson(madeRequest<UpdatePersonRequest>([](UpdatePersonRequest &r) { r.email = models::cleared; })),
         R"({"email": null})"},
        {"updatePersonLeavesItsOrganization",
         toJson(madeRequest<UpdatePersonRequest>([](UpdatePersonRequest &r) {
             // The assignments run organization, phone, role, but the body starts with phone: the
             // order comes from the record's fields, not from the order in which they were set.
             r.organizationId = models::cleared;
             r.phone = models::cleared;
             r.role = models::cleared;
             r.notes = models::cleared;
             r.expectedVersion = 2;
         })),
         R"({"phone": null, "organization_id": null, "role": null, "notes": null, "expected_version": 2})"},
        {"updatePersonMoves",
         toJson(madeRequest<UpdatePersonRequest>([](UpdatePersonRequest &r) {
             // Unlike an organization's parent, this link is a patch field, so one key expresses
             // both a move ("o2") and a removal (null), with no flag beside it.
             r.organizationId = QStringLiteral("o2");
             r.expectedVersion = 5;
         })),
         R"({"organization_id": "o2", "expected_version": 5})"},
        {"updatePerson",
         toJson(UpdatePersonRequest{
             .name = QString(), .email = QStringLiteral("e"), .phone = QStringLiteral("p"),
             .avatarUrl = QStringLiteral("never sent"), .organizationId = QStringLiteral("o"),
             .role = QStringLiteral("r"), .notes = QStringLiteral("n"), .expectedVersion = 1}),
         R"({"name": "", "email": "e", "phone": "p", "organization_id": "o", "role": "r",
             "notes": "n", "expected_version": 1})"},
    };
    for (const PeopleBodyCase &c : cases) {
        const Json expected = Json::parse(c.expected);
        EXPECT_EQ(c.body, expected) << c.name << ": " << c.body.dump();
        // Compares the key order explicitly, so a body with the right values in another order is
        // reported too.
        EXPECT_EQ(keysOf(c.body), keysOf(expected)) << c.name << ": " << c.body.dump();
    }
}

} // namespace
