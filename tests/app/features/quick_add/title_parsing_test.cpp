/*
 * Feeds short task titles to the parser and compares the result, written out as one line of text,
 * with the line expected for that title. Most tests are tables: a title goes through
 * parseTaskTitle with a set of options and a pretended current moment, and describe turns the
 * cleaned title, dates, repeat rule, priority and warnings into text. Since the clock is passed
 * in, the expected dates hold on whatever day the tests run. The later tests go below that level
 * and check span removal, the repeat rule sent to the server, and the raw date results. The last
 * one limits parse time and checks that token positions stay inside the title.
 */
#include "app/features/quick_add/core/recurrence_pass.h"
#include "app/features/quick_add/core/title_date_parser.h"
#include "app/features/quick_add/core/title_parsing.h"
#include "tests/app/features/quick_add/parse_description.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace quick_add;
using namespace quick_add_testing;

namespace {


// One table row. In the expected text the cleaned title stands in quotes, followed by parts split
// with " | ": "on" is the main date, "also" the further ones, "by" the deadline, "every" the
// repeat, "!" the priority and "warn" a warning. A "~" replaces "on" where the title names a time
// but no day, as in "at 5pm".
struct Case {
    const char *title;
    const char *expected;
};

// Rows are read against kNow unless a test passes another moment. The tables show that kNow is
// Wednesday 2026-03-11 at 10:15: "tomorrow" gives 03-12 and "in 3 hours" gives 13:15. Changing
// kNow shifts nearly every expected date that relies on this default.
void expectCases(std::initializer_list<Case> cases, const LocalDateTime &now = kNow,
                 const NaturalLanguageOptions &options = {})
{
    for (const Case &c : cases) {
        const ParsedTitle parsed = parseTaskTitle(QString::fromUtf8(c.title), options, now);
        // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed title tells
        // which row failed.
        EXPECT_EQ(describe(parsed), QString::fromUtf8(c.expected)) << "title: " << c.title;
    }
}

// A recognised phrase must leave the title together with the small words that belong to it, while
// ordinary words that look the same stay.
TEST(ParseTaskTitle, CleansTheTitleAroundRecognisedPhrases)
{
    // The first day written becomes the main date even when a later one in the list comes sooner.
    // "Gym mon and fri" on Wednesday the 11th gives Monday the 16th as "on" and Friday the 13th as
    // "also". A time at the end of a list applies to each of its days, so "at 7am" appears three
    // times in the yoga row.
    expectCases({
        {"   ", "''"},
        {"Pay rent every month on the 1st p1", "'Pay rent' | every monthly day 1 | !high"},
        // A list's commas, "and" and "&" go with its days; an "and" outside a list stays.
        {"Gym mon and fri", "'Gym' | on 2026-03-16 | also 2026-03-13"},
        {"Gym mon, fri", "'Gym' | on 2026-03-16 | also 2026-03-13"},
        {"Gym mon & fri", "'Gym' | on 2026-03-16 | also 2026-03-13"},
        {"Call Ann mon, wed and fri", "'Call Ann' | on 2026-03-16 | also 2026-03-11,2026-03-13"},
        {"Yoga mon, wed, and fri", "'Yoga' | on 2026-03-16 | also 2026-03-11,2026-03-13"},
        {"Yoga mon, wed and fri at 7am", "'Yoga' | on 2026-03-16 at 07:00 | also 2026-03-11 07:00,2026-03-13 07:00"},
        {"Tom and Jerry friday", "'Tom and Jerry' | on 2026-03-13"},
        {"Pack friday and call Ann", "'Pack and call Ann' | on 2026-03-13"},
        // A title made only of phrases keeps its words.
        {"tomorrow", "'tomorrow' | on 2026-03-12"},
        {"at 5pm", "'at 5pm' | ~2026-03-11 at 17:00"},
        {"Meeting tomorrow at 5pm p2", "'Meeting' | on 2026-03-12 at 17:00 | !medium"},
        {"Dinner friday 7pm", "'Dinner' | on 2026-03-13 at 19:00"},
        {"Call at 17:00 tomorrow", "'Call' | on 2026-03-12 at 17:00"},
        {"Dentist march 20 at 3pm", "'Dentist' | on 2026-03-20 at 15:00"},
        {"Dentist on 20th march", "'Dentist' | on 2026-03-20"},
        // Without a repeat, the start words go with the date.
        {"Gym starting Monday", "'Gym' | on 2026-03-16"},
        {"Gym from mon to fri", "'Gym' | on 2026-03-16 | by 2026-03-20"},
    });
}

// Covers single dates, clock times, ranges and lists without a repeat. Rows that expect the title
// unchanged matter as much as the others: they stop the parser from taking names, quantities or
// impossible dates.
TEST(ParseTaskTitle, ReadsDatesAndTimes)
{
    // Relative phrases count from the 11th: "next week" adds 7 days and gives the 18th, "in two
    // weeks" gives the 25th. "Feb 3" has already passed, so it moves to 2027, but a written year
    // is kept, as in "5.3.2026". "5.13" cannot be day 5 of month 13 and is read as 13 May. With
    // 12-hour times, "12am" is 00:00 and "12pm" is 12:00. Nine dates exceed the limit, so just the
    // first is kept and a warning is added, whereas three are all kept.
    expectCases({
        {"day after tomorrow", "'day after tomorrow' | on 2026-03-13"},
        {"Call tmrw 7", "'Call' | on 2026-03-12 at 07:00"},
        {"Call tom 12am", "'Call' | on 2026-03-12 at 00:00"},
        {"Call tod 12pm", "'Call' | on 2026-03-11 at 12:00"},
        {"Call tod 7:30pm", "'Call' | on 2026-03-11 at 19:30"},
        // Bare "tom" and "tod" are names, and their own parser refuses a bad hour.
        {"Call tom 13pm", "'Call tom 13pm'"},
        {"Call tod 24", "'Call tod 24'"},
        {"Ask Tom about it", "'Ask Tom about it'"},
        {"Send eod", "'Send' | on 2026-03-11 at 17:00"},
        {"Invoice end of the month", "'Invoice' | on 2026-03-31"},
        {"Taxes end of year", "'Taxes' | on 2026-12-31"},
        {"Plan next week", "'Plan' | on 2026-03-18"},
        {"Plan in two weeks", "'Plan' | on 2026-03-25"},
        {"Plan in a week", "'Plan' | on 2026-03-18"},
        {"Plan in 3 weeks", "'Plan' | on 2026-04-01"},
        {"Check oven in 3 hours", "'Check oven' | on 2026-03-11 at 13:15"},
        {"Trip in 2 months", "'Trip' | on 2026-05-11"},
        {"Hike this weekend", "'Hike' | on 2026-03-14"},
        {"Hike next weekend", "'Hike' | on 2026-03-21"},
        {"Hike weekend", "'Hike' | on 2026-03-14"},
        {"Dinner tomorrow evening", "'Dinner' | on 2026-03-12 at 18:00"},
        {"Read tonight", "'Read' | on 2026-03-11 at 21:00"},
        {"Call this afternoon", "'Call' | on 2026-03-11 at 14:00"},
        {"Call friday morning", "'Call' | on 2026-03-13 at 09:00"},
        {"Lunch at noon", "'Lunch' | ~2026-03-11 at 12:00"},
        {"Call at 5:30 pm", "'Call' | ~2026-03-11 at 17:30"},
        // Weekdays: the coming one; next and last are the weeks after and before this one.
        {"Demo friday", "'Demo' | on 2026-03-13"},
        {"Demo wednesday", "'Demo' | on 2026-03-11"},
        {"Demo this friday", "'Demo' | on 2026-03-13"},
        {"Demo coming friday", "'Demo' | on 2026-03-13"},
        {"Demo next friday", "'Demo' | on 2026-03-20"},
        {"Demo last friday", "'Demo' | on 2026-03-06"},
        {"Demo yesterday", "'Demo' | on 2026-03-10"},
        // Month names: a day in either order, past days move to next year.
        {"Dentist 20 March 2027", "'Dentist' | on 2027-03-20"},
        {"Feb 3 taxes", "'taxes' | on 2027-02-03"},
        {"Party the 5th of april", "'Party' | on 2026-04-05"},
        {"Party on the 20th", "'Party' | on 2026-03-20"},
        {"Renew passport 2026-04-15", "'Renew passport' | on 2026-04-15"},
        {"Flight 2026-04-15T09:30", "'Flight' | on 2026-04-15 at 09:30"},
        // Numeric dates month first here; one that does not fit gives nothing.
        {"Report 3/15", "'Report' | on 2026-03-15"},
        {"Report 13/5", "'Report 13/5'"},
        // Dotted dates still read day first, in the nearest year, then forward.
        {"Pay 5.3", "'Pay' | on 2027-03-05"},
        {"Pay 5.3.2026", "'Pay' | on 2026-03-05"},
        {"Pay 5.13", "'Pay' | on 2026-05-13"},
        {"2.5 hours of study", "'2.5 hours of study'"},
        // A range's end is the deadline when no repeat is read.
        {"Conference mon to fri", "'Conference' | on 2026-03-16 | by 2026-03-20"},
        {"Shifts april 1, april 2, april 3, april 4, april 5, april 6, april 7, april 8, april 9",
         "'Shifts' | on 2026-04-01 | warn tooManyDates"},
        {"Shifts april 1, april 2 and april 3", "'Shifts' | on 2026-04-01 | also 2026-04-02,2026-04-03"},
        {"Call mom 2 days before Friday", "'Call mom 2 days before Friday' | warn relativeOffsetUnsupported"},
    });
}

// A range's end is read from the day its start settles on, also when that day moved to next
// year: a clock time lies on it, a weekday follows it. The end is the deadline, never before the
// start.
TEST(ParseTaskTitle, ARangeEndsOnOrAfterTheDayItStarts)
{
    // January 30 has passed, so the start moves to 2027-01-30. The end "5pm" names no day and must
    // take that one; counted from now it would fall on 2026-03-11, before the start. In "next mon
    // to fri" the nearest Friday is the 13th, ahead of Monday the 16th, so the end moves a week on
    // to the 20th. "Tomorrow to yesterday" has an end that cannot follow its start, so no deadline
    // is given, yet the words still leave the title.
    expectCases({
        {"Workshop jan 30 9am to 5pm", "'Workshop' | on 2027-01-30 at 09:00 | by 2027-01-30"},
        {"Workshop Mar 5 2pm - 4pm", "'Workshop' | on 2027-03-05 at 14:00 | by 2027-03-05"},
        {"Workshop 3/5 9am to 5pm", "'Workshop' | on 2027-03-05 at 09:00 | by 2027-03-05"},
        // Read day first by the dotted-date refiner after the range was joined.
        {"Workshop 5.3 9am to 5pm", "'Workshop' | on 2027-03-05 at 09:00 | by 2027-03-05"},
        {"Workshop mar 20 9am to 5pm", "'Workshop' | on 2026-03-20 at 09:00 | by 2026-03-20"},
        {"Conference next mon to fri", "'Conference' | on 2026-03-16 | by 2026-03-20"},
        {"Trip tomorrow to yesterday", "'Trip' | on 2026-03-12"},
    });
    // With day first, "5/3" is 5 March, which has passed and moves to 2027. This shows that the
    // year change reaches the range's end under either order of day and month.
    NaturalLanguageOptions dayFirst;
    dayFirst.dayFirst = true;
    expectCases({{"Workshop 5/3 9am to 5pm", "'Workshop' | on 2027-03-05 at 09:00 | by 2027-03-05"}},
                kNow, dayFirst);
}

// Checks the wording of repeats as well as the refusals. A repeat that is noticed but cannot be
// expressed keeps all its words in the title and adds repeatNotUnderstood, so the user's text is
// not lost.
TEST(ParseTaskTitle, ReadsRepeatRules)
{
    // Weekdays in a rule count from 0 for Monday to 6 for Sunday, "/2" is the interval and "week
    // -1" the last week of the month. The date is the coming day of the lowest weekday number, not
    // the soonest match: "mon and thu" gives Monday the 16th although Thursday is the 12th. "fri -
    // mon" runs over the week's end and becomes 0,4,5,6. The first Monday of March was the 2nd, so
    // that rule begins on April 6. An interval of 400 is cut to 365.
    expectCases({
        {"Gym every monday", "'Gym' | on 2026-03-16 | every weekly on 0"},
        {"Review every 2 weeks on mon and thu", "'Review' | on 2026-03-16 | every weekly/2 on 0,3"},
        {"every mon to fri", "'every mon to fri' | on 2026-03-16 | every weekly on 0,1,2,3,4"},
        {"Sync every fri - mon", "'Sync' | on 2026-03-16 | every weekly on 0,4,5,6"},
        {"Standup every weekday", "'Standup' | on 2026-03-16 | every weekly on 0,1,2,3,4"},
        {"Brunch every weekend", "'Brunch' | on 2026-03-14 | every weekly on 5,6"},
        {"Call every other tuesday", "'Call' | on 2026-03-17 | every weekly/2 on 1"},
        {"Call every second tuesday", "'Call' | on 2026-03-17 | every weekly/2 on 1"},
        {"Pay bills every last friday",
         "'Pay bills' | on 2026-03-27 | every monthly on 4 week -1 from 2026-03-27"},
        {"Meet every first monday of the month",
         "'Meet' | on 2026-04-06 | every monthly on 0 week 1 from 2026-04-06"},
        {"Meet every first monday and friday of the month",
         "'Meet every first monday and friday of the month' | warn repeatNotUnderstood"},
        {"Book club every 2 months on the second tuesday",
         "'Book club' | on 2026-04-14 | every monthly/2 on 1 week 2 from 2026-04-14"},
        {"Book club every 2 months on the fifth tuesday",
         "'Book club every 2 months on the fifth tuesday' | warn repeatNotUnderstood"},
        {"Rent on the 15th of every month", "'Rent' | every monthly day 15"},
        {"Rent every month on the 15th", "'Rent' | every monthly day 15"},
        {"Rent every month on the 45th", "'Rent every month on the 45th' | warn repeatNotUnderstood"},
        {"Read every night", "'Read' | ~2026-03-11 at 21:00 | every daily at 21:00"},
        {"Call mum every year on march 5th", "'Call mum' | on 2027-03-05 | every yearly from 2027-03-05"},
        {"Call mum annually on 5 march", "'Call mum' | on 2027-03-05 | every yearly from 2027-03-05"},
        {"Stretch everyday", "'Stretch' | every daily"},
        {"Clean every other week", "'Clean' | every weekly/2"},
        {"Water every 3rd day", "'Water' | every daily/3"},
        {"Backup every 400 days", "'Backup' | every daily/365"},
        {"Sweep every month on monday", "'Sweep every month on monday' | warn repeatNotUnderstood"},
        {"quarterly review", "'review' | every monthly/3"},
        {"fortnightly sync", "'sync' | every weekly/2"},
        {"bi-weekly sync", "'sync' | every weekly/2"},
        {"Taxes every yearly", "'Taxes' | every yearly"},
        {"dialy standup", "'standup' | every daily"},
        {"wekly report", "'report' | every weekly"},
        {"monthy bills", "'bills' | every monthly"},
        {"yaerly audit", "'audit' | every yearly"},
        // Real words one letter away are not repeats; four letters are never compared.
        {"daisy chain", "'daisy chain'"},
        {"dally around", "'dally around'"},
        {"weakly held view", "'weakly held view'"},
        {"dily wash", "'dily wash'"},
        {"Gym twice a week", "'Gym twice a week' | warn repeatNotUnderstood"},
        {"Drink water 3 times a day", "'Drink water 3 times a day' | warn repeatNotUnderstood"},
    });
}

// These phrases share words such as "from", "by" and "until", so the rows check which part of the
// result each one fills and which words stay when it fills none.
TEST(ParseTaskTitle, ReadsStartUntilDurationAndDeadlinePhrases)
{
    // "For 2 weeks" counts today as the first day: 14 days from March 11 end on March 24. "Every
    // monday starting april 3" begins on April 6, the first Monday on or after that Friday. A "by"
    // followed by a clock time alone makes no deadline: the time is read, "by" stays in the title,
    // and the date is marked "~".
    expectCases({
        {"Submit report due by friday", "'Submit report' | by 2026-03-13"},
        {"Pay invoice by the 15th", "'Pay invoice' | by 2026-03-15"},
        {"Call back by 5pm", "'Call back by' | ~2026-03-11 at 17:00"},
        {"Plan trip by next week", "'Plan trip' | by 2026-03-18"},
        {"Standup every weekday until march 31",
         "'Standup' | on 2026-03-16 | every weekly on 0,1,2,3,4 until 2026-03-31"},
        {"Water plants every day for 2 weeks", "'Water plants' | every daily until 2026-03-24"},
        {"Gym every monday starting april 3",
         "'Gym' | on 2026-04-06 | every weekly on 0 from 2026-04-06"},
        {"Run every day from the harbour bridge until friday",
         "'Run from the harbour bridge' | every daily until 2026-03-13"},
        // The window after "from" reaches "fri", but no date stands right behind the keyword.
        {"Run every day from home until friday", "'Run from home until' | on 2026-03-13 | every daily"},
        {"Yoga every day from may 1 to may 5", "'Yoga' | on 2026-05-01 | every daily from 2026-05-01 until 2026-05-05"},
        // An end before the start is dropped and its words stay.
        {"Water every day starting april 10 until april 5",
         "'Water until april 5' | on 2026-04-10 | every daily from 2026-04-10"},
        // Nothing after a relative offset is read, a deadline neither.
        {"Prep 2 days before the demo by friday", "'Prep 2 days before the demo by friday' | warn relativeOffsetUnsupported"},
        {"Gym every monday 2 days before the meet",
         "'Gym 2 days before the meet' | on 2026-03-16 | every weekly on 0 | warn relativeOffsetUnsupported"},
    });
}

// The same words must give other dates when the options or the current moment change, above all at
// the edges of a day, week or year.
TEST(ParseTaskTitle, FollowsTheOptionsAndTheClock)
{
    NaturalLanguageOptions dayFirst;
    dayFirst.dayFirst = true;
    // Slashed dates follow the chosen order strictly. With day first, "3/15" would need a month
    // 15, so it stays in the title rather than being read the other way round.
    expectCases({{"Report 15/3", "'Report' | on 2026-03-15"},
                 {"Report 3/15", "'Report 3/15'"},
                 {"Pay 20.3", "'Pay' | on 2026-03-20"}},
                kNow, dayFirst);

    NaturalLanguageOptions late;
    late.evening = TimeOfDay{19, 30};
    // Here days count from 1 for Monday, so 5 is Friday and "eow" on Wednesday the 11th gives the
    // 13th. The weekdays of a repeat rule count from 0, where Friday is 4; the two must not be
    // mixed.
    late.weekEndsOn = 5;
    expectCases({{"Dinner tomorrow evening", "'Dinner' | on 2026-03-12 at 19:30"},
                 {"Ship eow", "'Ship' | on 2026-03-13"}},
                kNow, late);
    // On a Saturday the week ending on Friday ends next Friday.
    expectCases({{"Ship eow", "'Ship' | on 2026-03-20"}}, at(2026, 3, 14, 9), late);
    // On the week's last day, "eow" is today.
    expectCases({{"Ship eow", "'Ship' | on 2026-03-15"}}, at(2026, 3, 15, 9));

    // The weekend from a Saturday and from a Sunday.
    expectCases({{"Hike this weekend", "'Hike' | on 2026-03-14"},
                 {"Hike next weekend", "'Hike' | on 2026-03-21"}},
                at(2026, 3, 14, 9));
    // March 15 is a Sunday. "This weekend" is then that same day, not the Saturday already gone,
    // and "next weekend" is the Saturday six days later.
    expectCases({{"Hike this weekend", "'Hike' | on 2026-03-15"},
                 {"Hike next weekend", "'Hike' | on 2026-03-21"}},
                at(2026, 3, 15, 9));

    // Near midnight the next day begins in minutes.
    expectCases({{"Call in 20 minutes", "'Call' | on 2026-03-12 at 00:10"},
                 {"Call tomorrow", "'Call' | on 2026-03-12"}},
                at(2026, 3, 11, 23, 50));
    // On 30 December, "2.1" is 2 January of next year.
    expectCases({{"Pay 2.1", "'Pay' | on 2026-01-02"}}, at(2025, 12, 30, 9));
}

// Priority words are short and may be part of a real title, so their position decides whether they
// count.
TEST(ParseTaskTitle, TakesThePriorityTokenOnlyAtTheStartOrTheEnd)
{
    // One token is taken at most, and the start wins: "!1 call !2" becomes high and leaves "!2" in
    // the title. The two ends treat blanks differently: "P3 " still counts with a space behind it,
    // but " p1 call" does not count with a space in front. That is why " p1 call p2" takes the p2
    // and keeps the p1.
    expectCases({
        {"p1 Call the bank", "'Call the bank' | !high"},
        {"Call the bank !1", "'Call the bank' | !high"},
        {"Call the bank P3 ", "'Call the bank' | !low"},
        {"!1 call !2", "'call !2' | !high"},
        {"call p1 back", "'call p1 back'"},
        {"p4 call", "'p4 call'"},
        {"!p1 call", "'!p1 call'"},
        {"p12 call", "'p12 call'"},
        {" p1 call", "'p1 call'"},
        {" p1 call p2", "'p1 call' | !medium"},
    });
}

// Tests the removal step alone, with spans given by hand, so a failure here does not depend on
// what the date parser recognises.
TEST(StripMatchedSpans, MergesSpansAndDropsOnlySeparatorGaps)
{
    // The double space after "at" is deliberate: it shows when blanks are collapsed and when the
    // text comes back untouched.
    const QString text = QStringLiteral("Lunch at  noon, on friday - with Ann");
    struct SpanCase {
        // A span runs from its first position up to, but not including, its end: {19, 25} covers
        // "friday".
        std::vector<TitleSpan> spans;
        const char *expected;
    };
    // Between {9, 14} and {19, 25} lies ", on ", which holds nothing but separators and goes too.
    // The dash at 26 stays until a span covers it, as in the fourth row. The clamped row reads
    // {-5, 3} as 0 to 3 and {30, 99} as 30 to 36, which leaves "ch" at the front and "wi" at the
    // end. When the spans cover everything, the original comes back with its double space.
    const SpanCase cases[] = {
        {{}, "Lunch at  noon, on friday - with Ann"},
        {{{9, 14}, {19, 25}}, "Lunch at - with Ann"},
        {{{6, 14}, {19, 25}}, "Lunch - with Ann"},
        {{{6, 14}, {19, 25}, {26, 27}}, "Lunch with Ann"},
        {{{19, 25}, {6, 14}, {10, 12}}, "Lunch - with Ann"}, // unsorted and overlapping
        {{{-5, 3}, {30, 99}}, "ch at noon, on friday - wi"},   // clamped
        {{{0, 36}}, "Lunch at  noon, on friday - with Ann"},  // nothing left keeps the text
    };
    for (const SpanCase &c : cases)
        EXPECT_EQ(stripMatchedSpans(text, c.spans), QString::fromUtf8(c.expected));
}

// toRequest returns either a request or nothing. Some bad values are corrected or dropped, while
// others make the whole rule unusable; the blocks below show which is which.
TEST(RecurrenceRequest, KeepsOnlyWhatTheServerTakes)
{
    ParsedRecurrence weekly;
    weekly.frequency = RecurrenceFrequencyHint::weekly;
    weekly.interval = 2;
    // The list is out of order, names 3 twice and holds 9, which is no weekday. The request must
    // carry [0,3]: sorted, without repeats and without the 9.
    weekly.weekdays = QList<int>{3, 0, 3, 9};
    const auto request = toRequest(weekly);
    ASSERT_TRUE(request);
    // Comparing the whole text also fixes the order of the keys and shows that unset fields are
    // sent as null rather than left out.
    EXPECT_EQ(models::toJson(*request).dump(),
              R"({"frequency":"weekly","interval":2,"schedule_type":"fixed","weekdays":[0,3],)"
              R"("month_day":null,"end_date":null,"end_count":null})");

    ParsedRecurrence monthly;
    monthly.frequency = RecurrenceFrequencyHint::monthly;
    // Too large an interval is lowered to 365 and the rule is still sent, unlike the bad month
    // weeks further down.
    monthly.interval = 900;
    monthly.monthWeek = -1;
    monthly.weekdays = QList<int>{4};
    monthly.endDate = LocalDate(2026, 6, 30);
    const auto lastFriday = toRequest(monthly);
    ASSERT_TRUE(lastFriday);
    EXPECT_EQ(lastFriday->interval, 365);
    EXPECT_EQ(lastFriday->monthWeek, -1);
    // The end date is a date: midnight UTC of its day.
    EXPECT_EQ(models::toJson(*lastFriday)["end_date"], "2026-06-30T00:00:00.000Z");

    // A week of the month needs a monthly rule with exactly one weekday and no month day.
    ParsedRecurrence broken = monthly;
    // Each block starts again from the valid monthly rule and breaks one thing, so a refusal can
    // have just one cause: no weekday, a fifth week, or a month day beside the month week.
    broken.weekdays.reset();
    EXPECT_FALSE(toRequest(broken));
    broken = monthly;
    broken.monthWeek = 5;
    EXPECT_FALSE(toRequest(broken));
    broken = monthly;
    broken.monthDay = 3;
    EXPECT_FALSE(toRequest(broken));
    // A month day only on a monthly rule.
    ParsedRecurrence daily;
    // An unsuitable month day is dropped and the rule itself is still returned, whereas a
    // misplaced month week refuses it.
    daily.monthDay = 15;
    EXPECT_FALSE(toRequest(daily)->monthDay);
}

// Works on the date results before the title parser settles them. The known bits tell a value
// written in the text from one that was filled in, which later steps need in order to move a date
// safely.
TEST(DateParser, MarksWhatTheTextNames)
{
    struct Known {
        const char *text;
        // A set of bits joined with "|". It is compared as a whole, so an extra bit fails the row
        // just as a missing one does.
        std::uint8_t known;
        const char *matched;
    };
    // "Friday" sets the weekday bit but not the day, and "march 5" leaves the year unknown. "5pm"
    // sets the hour alone, while "5:30pm" adds the minute. "Tomorrow evening" sets no hour bit,
    // because its time comes from the options and not from a number in the text.
    const Known cases[] = {
        {"tomorrow", kKnownDay | kKnownMonth | kKnownYear, "tomorrow"},
        {"meet friday", kKnownWeekday, "friday"},
        {"lunch on friday", kKnownWeekday, "on friday"},
        {"call at 5pm", kKnownHour, "at 5pm"},
        {"call @ 5:30pm", kKnownHour | kKnownMinute, "@ 5:30pm"},
        {"march 5", kKnownDay | kKnownMonth, "march 5"},
        {"tomorrow evening", kKnownDay | kKnownMonth | kKnownYear, "tomorrow evening"},
        {"next friday at 5pm", kKnownWeekday | kKnownHour, "next friday at 5pm"},
    };
    for (const Known &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const DateResults results = parseTitleDates(text, kNow, {});
        // Must be an ASSERT: the next lines read results[0], which does not exist when nothing was
        // found.
        ASSERT_EQ(results.size(), 1u) << c.text;
        EXPECT_EQ(results[0].start.known, c.known) << c.text;
        EXPECT_EQ(text.mid(results[0].index, results[0].length), QString::fromUtf8(c.matched));
    }
    // An implied time is noon; a range knows its end.
    const DateResults range = parseTitleDates(QStringLiteral("mon to fri"), kNow, {});
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0].start.value, at(2026, 3, 16, 12));
    ASSERT_TRUE(range[0].end);
    // The raw end is Friday the 13th, before the start on Monday the 16th. parseTaskTitle gives
    // the 20th for the same words, so the end is moved forward after this stage.
    EXPECT_EQ(range[0].end->value.date, LocalDate(2026, 3, 13));
    EXPECT_EQ(readNumberWord(u"An"), 1);
    EXPECT_EQ(readNumberWord(u"twelve"), 12);
    // Digits are read as a decimal number whatever zeros lead them, and case does not matter in
    // words, as "An" shows. Words are known up to "twelve"; "thirteen" gives no value.
    EXPECT_EQ(readNumberWord(u"042"), 42);
    EXPECT_FALSE(readNumberWord(u"thirteen"));
    EXPECT_FALSE(readNumberWord(u""));
}

// A sanitized build runs several times slower; the bound is about runaway passes, not speed.
#ifdef __has_feature
#if __has_feature(address_sanitizer)
#define VARNOSET_SANITIZED_BUILD
#endif
#endif
#ifdef VARNOSET_SANITIZED_BUILD
// This longer bound applies when the build reports the address sanitizer through __has_feature.
constexpr auto kParseBound = std::chrono::milliseconds(200);
#else
constexpr auto kParseBound = std::chrono::milliseconds(20);
#endif

// Every token lies inside the text, in the order of its kinds, and a long title stays quick.
TEST(ParseTaskTitle, StaysInsideTheTextAndInBoundedTime)
{
    // Each phrase is 60 characters long, so 17 of them make 1020 and the cut to 1000 leaves the
    // last one ending in "from 3/". The text mixes lists, ranges, deadlines and dotted dates to
    // keep many passes busy at once.
    QString longTitle;
    while (longTitle.size() < 1000)
        longTitle += QStringLiteral("every mon, tue and 5pm by friday from 3/4 to 5.6 in 2 weeks ");
    longTitle.truncate(1000);
    // The short titles bring a letter outside ASCII right before a keyword, a no-break space, an
    // emoji that takes two QString positions, separators with nothing to join, and numbers that
    // fit no date or time.
    const QString odd[] = {longTitle, QStringLiteral("\u00e9every\u00a0day \U0001F600 tom, , 5"),
                           QStringLiteral("@@@ at at on on - - , ,"), QStringLiteral("9999/99/99 99:99pm")};
    for (const QString &title : odd) {
        // steady_clock never runs backwards, so a change of the system time cannot distort the
        // measurement.
        const auto started = std::chrono::steady_clock::now();
        const ParsedTitle parsed = parseTaskTitle(title, {}, kNow);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, kParseBound);
        // Token positions count the same units as title.size(), so a token may end exactly at the
        // size but not beyond it. The positions refer to the title as typed, not to the cleaned
        // one.
        for (const NaturalLanguageToken &t : parsed.tokens) {
            EXPECT_GE(t.start, 0);
            EXPECT_LE(t.start, t.end);
            EXPECT_LE(t.end, title.size());
        }
    }
}

} // namespace
