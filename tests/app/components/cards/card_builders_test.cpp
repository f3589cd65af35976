// The entity card builders over tool JSON and records, and the day labels they use.

#include "app/components/cards/state/card_builders.h"
#include "app/components/dates/state/day_labels.h"
#include "app/core/services/timezone_service.h"

#include <gtest/gtest.h>

namespace {

using cards::CardContext;
using cards::EntityCard;
using toolkit::json::Json;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// The id is in UUID form, so a card built with it can get an open action. The cases below that
// expect no open action leave the id out, put a path in its place, or use a kind without a route.
const QString kId = QStringLiteral("0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10");

// "Now" is pinned to noon, local time, on Thursday 15 January 2026. Labels such as "Yesterday" and
// "5m ago" are worked out from this moment, so changing it changes the expected strings in the
// task and note tests.
CardContext context()
{
    return {theme::AppColors::light(), Timestamp::local(2026, 1, 15, 12)};
}

// The text must be valid JSON, since the parse result is dereferenced at once. JSON of an
// unexpected shape is fine: the project test passes an array on purpose.
Json parsed(const char *text)
{
    return *toolkit::json::tryParse(std::string_view(text));
}

// The placeholder keeps a card without a subtitle apart from a card whose subtitle is an empty
// string.
QString subtitleOf(const EntityCard &card)
{
    return card.subtitle ? card.subtitle->text : QStringLiteral("<none>");
}

// Flattens the chips to text in display order, so one list comparison checks number, order and
// wording together. A chip that is neither a MetaChip nor a DueChip becomes "<icon>" and still
// holds its place in the list.
QStringList chipLabels(const EntityCard &card)
{
    QStringList labels;
    for (const cards::CardChip &chip : card.chips) {
        if (const auto *meta = std::get_if<cards::MetaChip>(&chip))
            labels.append(meta->label);
        else if (const auto *due = std::get_if<cards::DueChip>(&chip))
            labels.append(due->label);
        else
            labels.append(QStringLiteral("<icon>"));
    }
    return labels;
}

// Returns -1 when the card has no details section and 0 when the section exists but holds no
// entries. The two differ: the event with only a location expects 0, the one without a start
// expects -1.
qsizetype countDetails(const EntityCard &card)
{
    return card.details ? card.details->size() : -1;
}

// Counts the detail entries that hold the variant alternative T. A missing section also gives 0,
// so pair it with countDetails where that difference matters.
template<typename T>
qsizetype countOf(const EntityCard &card)
{
    qsizetype n = 0;
    if (card.details)
        for (const cards::CardDetail &d : *card.details)
            n += std::holds_alternative<T>(d) ? 1 : 0;
    return n;
}

// The builders must accept incomplete or malformed records and still give a card with a colour and
// a title. What a bad id costs the card is its open action, not its other content.
TEST(AreaAndProjectCards, ColoursFallBackAndIdsGateTheOpenAction)
{
    // The accent is written as 0xAARRGGBB because it is compared with rgba(), so a colour that
    // lost its opaque alpha would fail too.
    struct Case {
        const char *name;
        const char *json;
        bool project;
        QRgb accent;
        QString title;
        QStringList chips;
        bool opens;
    };
    // A colour needs six hex digits, with or without "#": "3E5766" is taken, while "#12345" falls
    // back to the default, which is 0xFFD99C3B for an area and 0xFFC79472 for a project. A name of
    // spaces counts as missing. A null parent_project_id means no parent, so the "Sub-project"
    // chip stays away.
    const Case cases[] = {
        {"area five hex digits", R"({"id":"0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10","name":"Home","color":"#12345"})",
         false, 0xFFD99C3B, "Home", {}, true},
        {"area six digits without #", R"({"name":"Work","color":"3E5766"})", false, 0xFF3E5766, "Work", {}, false},
        {"area blank name", R"({"name":"   "})", false, 0xFFD99C3B, "Untitled area", {}, false},
        {"area id that is a path", R"({"id":"x/../../settings/account","name":"A"})", false, 0xFFD99C3B, "A", {},
         false},
        {"sub-project archived",
         R"({"id":"0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10","name":"P","parent_project_id":"p","archived":true})", true,
         0xFFC79472, "P", {"Sub-project", "Archived"}, true},
        {"project with a null parent", R"({"name":"Q","parent_project_id":null,"color":"#7A8560"})", true,
         0xFF7A8560, "Q", {}, false},
        {"project that is not an object", R"([1,2])", true, 0xFFC79472, "Untitled project", {}, false},
    };
    for (const Case &c : cases) {
        const EntityCard card = c.project ? cards::projectEntityCard(parsed(c.json), context())
                                          : cards::areaEntityCard(parsed(c.json), context());
        EXPECT_EQ(card.accentColor.rgba(), c.accent) << c.name;
        EXPECT_EQ(card.title.text, c.title) << c.name;
        EXPECT_EQ(chipLabels(card), c.chips) << c.name;
        EXPECT_EQ(card.onOpen.has_value(), c.opens) << c.name;
        // These cards have no details section, so there is nothing for a tap to expand.
        EXPECT_FALSE(card.details) << c.name;
    }
}

// The subtitle tells when the event takes place, the chips summarise place and guests, and the
// details list the guests. Missing or unreadable times give a fixed text instead of an error.
TEST(EventCard, WhenTextGuestsAndDetails)
{
    // The clock format is a setting outside the cards, so it is forced here. Without it, "09:00 -
    // 09:30" would depend on the format in force where the tests run.
    services::setUse24HourClock(true);
    struct Case {
        const char *name;
        const char *json;
        QString subtitle;
        QStringList chips;
        qsizetype details; // -1: no details section
        qsizetype guestRows;
    };
    // The end time is shown when it falls on the start day. For 22:00 to 01:00 the next day it is
    // dropped, as "22:00 - 01:00" would read as one day. With nine attendees the chip still says
    // "9 guests", but the guest rows stop at 6; the seventh detail entry is of another type.
    const Case cases[] = {
        {"same day", R"({"title":"Standup","start":"2026-01-05T09:00:00","end":"2026-01-05T09:30:00"})",
         "Mon, Jan 5 · 09:00 - 09:30", {}, -1, 0},
        {"ends the next day", R"({"title":"Trip","start":"2026-01-05T22:00:00","end":"2026-01-06T01:00:00"})",
         "Mon, Jan 5 · 22:00", {}, -1, 0},
        {"no start", R"({"title":"Someday"})", "Time TBD", {}, -1, 0},
        {"all day without start", R"({"all_day":true})", "All day", {}, -1, 0},
        {"all day", R"({"title":"Holiday","all_day":true,"start":"2026-01-05T00:00:00"})", "All day · Mon, Jan 5",
         {}, -1, 0},
        {"unreadable start", R"({"start":"soon"})", "Time TBD", {}, -1, 0},
        {"only a location", R"({"location":"  Room 4 "})", "Time TBD", {"Room 4"}, 0, 0},
        {"one attendee", R"({"attendees":[{"email":"a@b.c","status":"accepted"}]})", "Time TBD", {"1 guest"}, 1, 1},
        {"nine attendees and a description",
         R"({"description":"Agenda","attendees":[{"name":"A"},{"name":"B"},{},{},{},{},{},{},{}]})", "Time TBD",
         {"9 guests"}, 7, 6},
    };
    for (const Case &c : cases) {
        const EntityCard card = cards::eventEntityCard(parsed(c.json), context());
        EXPECT_EQ(subtitleOf(card), c.subtitle) << c.name;
        EXPECT_EQ(chipLabels(card), c.chips) << c.name;
        EXPECT_EQ(countDetails(card), c.details) << c.name;
        EXPECT_EQ(countOf<cards::GuestRow>(card), c.guestRows) << c.name;
        // Always opens the calendar, even without an id.
        ASSERT_TRUE(card.onOpen) << c.name;
        EXPECT_EQ(card.onOpen->target, entities::CardTarget::calendar) << c.name;
    }
    // An empty object is the smallest input: the title falls back to its placeholder and may still
    // run over two lines.
    const EntityCard untitled = cards::eventEntityCard(parsed("{}"), context());
    EXPECT_EQ(untitled.title.text, QStringLiteral("Untitled event"));
    EXPECT_EQ(untitled.title.maxLines, 2);
    // The first guest has no name and is shown by e-mail; the second has neither and becomes
    // "Guest". The unknown status "maybe" gets a different icon from "declined".
    const EntityCard guests = cards::eventEntityCard(
        parsed(R"({"attendees":[{"email":"x@y.z","status":"declined"},{"status":"maybe"}]})"), context());
    ASSERT_TRUE(guests.details);
    // std::get throws if the entry is not a GuestRow, so these lines also check that guest rows
    // come first when the event has no description.
    EXPECT_EQ(std::get<cards::GuestRow>(guests.details->at(0)).name, QStringLiteral("x@y.z"));
    EXPECT_EQ(std::get<cards::GuestRow>(guests.details->at(0)).icon, char32_t(0xF616));
    EXPECT_EQ(std::get<cards::GuestRow>(guests.details->at(1)).name, QStringLiteral("Guest"));
    EXPECT_EQ(std::get<cards::GuestRow>(guests.details->at(1)).icon, char32_t(0xEF53));
    // Takes the override away again, so tests that run later in the same process don't inherit the
    // 24-hour clock.
    services::setUse24HourClock(std::nullopt);
}

// A measurable goal shows its numbers as the subtitle and a bar in the details, while other goals
// show their status. Completion wins over both the numbers and the goal's own colour.
TEST(GoalCard, ProgressStatusAndCompletion)
{
    struct Case {
        const char *name;
        const char *json;
        QString subtitle;
        std::optional<double> progress; // none: no progress bar
        QRgb accent;
    };
    // A percentage goal without a target counts against 100, so 45 gives 0.45. A target of 0 gives
    // no bar, which also avoids dividing by zero. 80 of 40 would be 2.0; the bar stops at 1.0
    // while the text keeps "80 / 40". A completed_at date outweighs status "active": the subtitle
    // reads "Completed", yet the bar stays at 0 of 5.
    const Case cases[] = {
        {"percentage without target", R"({"goal_type":"percentage","current_value":45})", "45 / 100", 0.45,
         0xFFB0432A},
        {"numeric with target 0", R"({"goal_type":"numeric","target_value":0,"status":"paused"})", "Paused",
         std::nullopt, 0xFFB0432A},
        {"currency with unit", R"({"goal_type":"currency","current_value":12.5,"target_value":50,"unit":"USD"})",
         "12.5 / 50 USD", 0.25, 0xFFB0432A},
        {"over the target clamps", R"({"goal_type":"numeric","current_value":80,"target_value":40})", "80 / 40",
         1.0, 0xFFB0432A},
        {"binary", R"({"title":"Ship","color":"#3E5766"})", "Active", std::nullopt, 0xFF3E5766},
        {"completed_at with status active",
         R"({"status":"active","completed_at":"2026-01-01T00:00:00Z","color":"#3E5766","goal_type":"numeric","target_value":5})",
         "Completed", 0.0, 0xFF7A8560},
        {"status completed", R"({"status":"completed"})", "Completed", std::nullopt, 0xFF7A8560},
    };
    for (const Case &c : cases) {
        const EntityCard card = cards::goalEntityCard(parsed(c.json), context());
        EXPECT_EQ(subtitleOf(card), c.subtitle) << c.name;
        EXPECT_EQ(card.accentColor.rgba(), c.accent) << c.name;
        // Stays empty when the card has no details or no bar among them, which is what the cases
        // with std::nullopt expect. The comparison below is exact, with no tolerance for a
        // differently rounded fraction.
        std::optional<double> progress;
        if (card.details)
            for (const cards::CardDetail &d : *card.details)
                if (const auto *bar = std::get_if<cards::ProgressBar>(&d))
                    progress = bar->value;
        EXPECT_EQ(progress, c.progress) << c.name;
    }
    // The target date becomes a chip of its own and leaves the subtitle alone. Its time of day,
    // here noon, is not shown.
    const EntityCard dated = cards::goalEntityCard(parsed(R"({"target_date":"2026-01-05T12:00:00"})"), context());
    EXPECT_EQ(chipLabels(dated), QStringList{"By Jan 5"});
    // Completion also sets the symbol in the leading tile. std::get throws if the card leads with
    // anything but an icon tile.
    const EntityCard done = cards::goalEntityCard(parsed(R"({"status":"completed"})"), context());
    EXPECT_EQ(std::get<cards::IconTile>(done.leading).icon, char32_t(0xF707));
}

// The subtitle takes the best fact at hand: role with organization, then the organization, and a
// contact address when neither is there. An e-mail or phone number used as the subtitle still
// appears as a contact line in the details.
TEST(PersonCard, SubtitleFromRoleOrganizationOrContact)
{
    struct Case {
        const char *name;
        const char *json;
        QString subtitle;
        qsizetype contactLines;
    };
    const Case cases[] = {
        {"role and organization", R"({"name":"Ada","role":"CTO","organization_name":"Acme"})", "CTO at Acme", 0},
        {"organization only", R"({"name":"Ada","organization_name":"Acme"})", "Acme", 0},
        {"only an e-mail", R"({"name":"Ada","email":"ada@example.com"})", "ada@example.com", 1},
        {"phone", R"({"phone":"+1 555"})", "+1 555", 1},
        {"nothing", R"({"name":"Ada"})", "<none>", 0},
    };
    for (const Case &c : cases) {
        const EntityCard card = cards::personEntityCard(parsed(c.json), context());
        EXPECT_EQ(subtitleOf(card), c.subtitle) << c.name;
        EXPECT_EQ(countOf<cards::ContactLine>(card), c.contactLines) << c.name;
    }
    EXPECT_EQ(cards::personEntityCard(parsed("{}"), context()).title.text, QStringLiteral("Unknown"));
    // Initials come from the first two words, not the first and last: three words starting with a,
    // l and b give "AL". Leading and doubled spaces don't count as words.
    EXPECT_EQ(cards::cardInitials(QStringLiteral(" ada  lovelace byron")), QStringLiteral("AL"));
    EXPECT_EQ(cards::cardInitials(QStringLiteral("ada")), QStringLiteral("A"));
    EXPECT_EQ(cards::cardInitials(QStringLiteral("  ")), QStringLiteral("?"));
}

// One task record is built twice: first with nothing but an id and a title, then with priority,
// completion, reminder, due date and description filled in. The second card therefore shows what
// each of those fields adds.
TEST(TaskCard, PriorityNoneHasTheStrongBorderStripeNoBadgeAndAnOpenMark)
{
    const theme::AppColors &colors = theme::AppColors::light();
    models::Task task;
    task.id = kId;
    task.title = QStringLiteral("Write report");
    const EntityCard plain = cards::taskEntityCard(task, context());
    EXPECT_EQ(plain.accentColor, colors.borderStrong);
    EXPECT_FALSE(plain.trailing);
    // Compares the whole mark, both the open state and its colour, through its equality operator.
    EXPECT_EQ(std::get<cards::CompletionMark>(plain.leading), (cards::CompletionMark{false, colors.textSubtle}));
    EXPECT_TRUE(plain.chips.isEmpty());
    EXPECT_FALSE(plain.title.struckThrough);

    task.priority = models::TaskPriority::high;
    task.completedAt = Timestamp::utc(2026, 1, 14);
    task.reminderOffsets = {15};
    // Midnight UTC stands for the bare calendar day. Read as local time west of Greenwich, that
    // instant falls on 13 January, so "Yesterday" holds there only if the day is taken in UTC.
    task.dueDate = Timestamp::utc(2026, 1, 14); // yesterday, without a time
    task.description = QStringLiteral("  for Monday ");
    const EntityCard high = cards::taskEntityCard(task, context());
    EXPECT_EQ(high.accentColor, colors.priorityHigh);
    ASSERT_TRUE(high.trailing);
    EXPECT_EQ(high.trailing->label, QStringLiteral("HIGH"));
    EXPECT_TRUE(std::get<cards::CompletionMark>(high.leading).done);
    EXPECT_TRUE(high.title.struckThrough);
    EXPECT_EQ(high.title.color, colors.textMuted);
    EXPECT_EQ(subtitleOf(high), QStringLiteral("for Monday"));
    // The due chip comes first, and the reminder shows up as the icon chip after it. The next
    // check relies on this order, since it reads the front chip as a DueChip.
    EXPECT_EQ(chipLabels(high), (QStringList{"Yesterday", "<icon>"}));
    EXPECT_EQ(std::get<cards::DueChip>(high.chips.front()).color, colors.accent);
}

// The note has no title of its own, so the card takes the first line of the content. The preview
// uses the whole content, with the line break and the run of spaces each reduced to one space.
TEST(NoteCard, TitlePreviewAndChips)
{
    models::Note note;
    note.id = kId;
    note.content = QStringLiteral("First line of the note\nsecond   line");
    // Five minutes before the noon of context(), hence the "5m ago" chip.
    note.updatedAt = Timestamp::local(2026, 1, 15, 11, 55);
    note.isPinned = true;
    const EntityCard card = cards::noteEntityCard(note, context());
    EXPECT_EQ(card.title.text, QStringLiteral("First line of the note"));
    EXPECT_EQ(subtitleOf(card), QStringLiteral("First line of the note second line"));
    EXPECT_EQ(chipLabels(card), (QStringList{"5m ago", "Pinned"}));
    EXPECT_EQ(card.openLabel, QStringLiteral("Open note"));
    // Without a title and without content there is no line to borrow, so the placeholder is left.
    note.content.reset();
    EXPECT_EQ(cards::noteEntityCard(note, context()).title.text, QStringLiteral("Untitled Note"));
}

// A reference is first read from loose JSON into a ChatEntityRef, then turned into a card. Both
// steps are checked for a kind with a route, a kind without one, and an unknown kind.
TEST(GenericCard, ReferenceFactsAndRoutes)
{
    // The kind comes from entity_type here; the objects further down lack that key and take it
    // from the second argument. The title may stand under "name" or "title" and the id under
    // "entity_id" or "id". Calling value() throws if no reference could be made.
    const cards::ChatEntityRef ref = cards::chatEntityRefOf(
        parsed(R"({"entity_type":"organization","name":"Acme","entity_id":"0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10",
                  "explanation":"Works there","link_type":"is_a_member_of_team","connection_count":1,
                  "usage_count":0,"archived":true})"),
        QString()).value();
    EXPECT_EQ(ref.kind, QStringLiteral("organization"));
    EXPECT_EQ(ref.title, QStringLiteral("Acme"));
    EXPECT_EQ(ref.subtitle, QStringLiteral("Works there"));
    const EntityCard card = cards::genericEntityCard(ref, context());
    // The link type loses its leading "is_" and its underscores, so "is_a_member_of_team" reads "A
    // member of team". Counts are worded by value: one connection is "1 link", no uses is "Not
    // used yet", and 3 uses is "Used 3 times".
    EXPECT_EQ(chipLabels(card),
              (QStringList{"Organization", "A member of team", "1 link", "Not used yet", "Archived"}));
    EXPECT_EQ(card.openLabel, QStringLiteral("Open organization"));
    ASSERT_TRUE(card.onOpen);
    EXPECT_EQ(card.onOpen->kind, QStringLiteral("organization"));
    EXPECT_EQ(card.accentColor.rgba(), 0xFF54784A);

    // A kind without a route: no open action, no details, so the card is inert.
    const EntityCard section = cards::genericEntityCard(
        cards::chatEntityRefOf(parsed(R"({"title":"Backlog","id":"0b7e5b1c-2f4a-4c1e-9a51-3d2f1e6c9a10","usage_count":3})"),
                               QStringLiteral("section"))
            .value(),
        context());
    // The id has the UUID form, so it is the kind alone that keeps this card from opening.
    EXPECT_FALSE(section.onOpen);
    EXPECT_FALSE(section.isTappable());
    EXPECT_EQ(chipLabels(section), (QStringList{"Section", "Used 3 times"}));
    EXPECT_EQ(section.accentColor.rgba(), 0xFF7E746C);

    // An unknown kind gets no kind chip and the neutral word "item" on its button, so the raw
    // string "widget" stays out of the card. A colour given in the JSON is still used.
    const EntityCard unknown =
        cards::genericEntityCard(cards::chatEntityRefOf(parsed(R"({"title":"Thing","color":"#3E5766"})"), "widget").value(), context());
    EXPECT_EQ(unknown.openLabel, QStringLiteral("Open item"));
    EXPECT_EQ(unknown.accentColor.rgba(), 0xFF3E5766);
    EXPECT_EQ(chipLabels(unknown), QStringList{});
}

// Within today the label counts minutes or hours; once the calendar day differs, the day decides,
// however few hours have passed.
TEST(RelativeTimeLabel, MinutesAndHoursTodayElseTheDay)
{
    const Timestamp now = Timestamp::local(2026, 1, 15, 12);
    struct Case {
        Timestamp moment;
        const char *expected;
    };
    // The values sit on the limits: 60 seconds is the first "1m ago" and 60 minutes the first "1h
    // ago". Hours round down, so 00:05 to 12:00, which is 11 h 55 min, gives "11h ago". 23:59 the
    // evening before is just over 12 hours away but already "Yesterday". A date in another year
    // carries the year.
    const Case cases[] = {
        {now.addSeconds(-30), "Just now"},
        {now.addSeconds(-60), "1m ago"},
        {now.addSeconds(-59 * 60), "59m ago"},
        {now.addSeconds(-60 * 60), "1h ago"},
        {Timestamp::local(2026, 1, 15, 0, 5), "11h ago"},
        {Timestamp::local(2026, 1, 14, 23, 59), "Yesterday"},
        {Timestamp::local(2026, 1, 12, 9), "3 days ago"},
        {Timestamp::local(2025, 11, 2, 9), "Nov 2, 2025"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dates::relativeTimeLabel(c.moment, now), QString::fromLatin1(c.expected)) << c.expected;
    // Days ahead work too: two days on gives the weekday name, while 48 days on gives month and
    // day, without the year because it is the current one.
    EXPECT_EQ(dates::relativeDayLabel(LocalDate(2026, 1, 17), LocalDate(2026, 1, 15)), QStringLiteral("Saturday"));
    EXPECT_EQ(dates::relativeDayLabel(LocalDate(2026, 3, 4), LocalDate(2026, 1, 15)), QStringLiteral("Mar 4"));
}

} // namespace
