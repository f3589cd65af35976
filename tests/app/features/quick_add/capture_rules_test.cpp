/*
 * Follows a quick-add title from its parse through the composer's chips to the task requests that
 * are sent. The Bar helper keeps the chips, the dismissals and the last parse from one keystroke
 * to the next, so the order of its type and escape calls is part of each scenario. Other tests
 * call the merge, span, request and mention functions directly with small tables. Days are counted
 * from a fixed clock, Wednesday 11 March 2026 at 10:15.
 */
#include "app/features/quick_add/core/capture_rules.h"
#include "app/features/quick_add/core/task_request_build.h"
#include "app/features/quick_add/core/title_parsing.h"
#include "tests/app/features/quick_add/parse_description.h"

#include <gtest/gtest.h>

using namespace quick_add;
using namespace quick_add_testing;
using models::NaturalLanguageTokenType;
using T = models::NaturalLanguageTokenType;

namespace {


// The clock is an argument, so "tomorrow" means 2026-03-12 whenever the tests run.
ParsedTitle parse(const char *title, const LocalDateTime &now = kNow)
{
    return parseTaskTitle(QString::fromUtf8(title), {}, now);
}

// isDefault marks a day that the title may replace. With it false, and nothing recorded from a
// title, the slot counts as picked by hand.
QuickAddDateSlot slotOn(const LocalDateTime &date, bool hasTime, bool isDefault)
{
    QuickAddDateSlot slot;
    slot.dateTime = date;
    slot.hasTime = hasTime;
    slot.isDefault = isDefault;
    return slot;
}

// Puts day, time and default flag into one string such as "2026-03-11 17:00 default", so a single
// comparison covers all three. The clock is printed only with hasTime set; beforeNlp is not shown
// and has to be checked on its own.
QString slotText(const QuickAddDateSlot &slot)
{
    if (!slot.dateTime)
        return QStringLiteral("none");
    QString text = slot.dateTime->date.toKey();
    if (slot.hasTime)
        text += QLatin1Char(' ') + clock(*slot.dateTime);
    if (slot.isDefault)
        text += QStringLiteral(" default");
    return text;
}

// Types the title into a fresh bar's chips, one parse per call, as each keystroke does.
struct Bar {
    ComposerChips chips;
    // The kinds dismissed at present. phrases holds the words they were dismissed for, and the two
    // are passed and updated together.
    TokenTypeSet dismissed;
    QList<DismissedPhrase> phrases;
    // What escape() works on, so a title has to be typed before escape() can find anything to
    // dismiss.
    ParsedTitle last;
    LocalDateTime now = kNow;

    // Merges the new parse into the state left by the previous keystroke. Chips, dismissals and
    // phrases are all copied back, because the merge may change each of them and the next call
    // starts from the result.
    void type(const char *title)
    {
        last = parseTaskTitle(QString::fromUtf8(title), {}, now);
        DismissedParse applied = applyParsedTitleWithDismissals(last, chips, dismissed, phrases, now);
        chips = applied.chips;
        dismissed = applied.dismissed;
        phrases = applied.phrases;
    }
    // Dismisses one kind per call and returns false, changing nothing, when the last parse has no
    // kind left to dismiss.
    bool escape()
    {
        const std::optional<T> next = nextDismissableTokenType(last, dismissed);
        if (!next)
            return false;
        dismissed.insert(*next);
        // Remembers the dismissed words as well as their kind. Later keystrokes need them to tell
        // the same phrase from a new one of the same kind.
        phrases.append(phrasesOfTypes(last, {*next}));
        chips = revertDismissedType(*next, chips);
        return true;
    }
};

// The title's day replaces an empty or default slot but not a picked one, while a time in the
// title also reaches a picked slot.
TEST(MergeParsedDate, PutsTheTitlesDayOverDefaultsButNeverOverAPickedDay)
{
    const QuickAddDateSlot empty;
    const QuickAddDateSlot defaultToday = slotOn(at(2026, 3, 11), false, true);
    const QuickAddDateSlot picked = slotOn(at(2026, 3, 20, 8, 30), true, false);
    struct Case {
        const char *title;
        const QuickAddDateSlot *slot;
        const char *expected;
    };
    // At 10:15 the time 9am has passed and 5pm has not, so in an empty slot they land on the 12th
    // and the 11th. A bare time names no day, so the default slot keeps its flag. In the picked
    // slot 5pm replaces 08:30 and the 20th stays.
    const Case cases[] = {
        {"Call tomorrow", &empty, "2026-03-12"},
        {"Call tomorrow", &defaultToday, "2026-03-12"},
        {"Call tomorrow", &picked, "2026-03-20 08:30"},
        {"Call tomorrow at 5pm", &defaultToday, "2026-03-12 17:00"},
        // A bare time: on the slot's day, or the next one when it has passed.
        {"Call at 9am", &empty, "2026-03-12 09:00"},
        {"Call at 5pm", &empty, "2026-03-11 17:00"},
        {"Call at 5pm", &defaultToday, "2026-03-11 17:00 default"},
        {"Call at 5pm", &picked, "2026-03-20 17:00"},
        // A repeat without a date puts today in an empty slot.
        {"Call every day", &empty, "2026-03-11"},
        {"Call every day", &picked, "2026-03-20 08:30"},
        {"Call", &defaultToday, "2026-03-11 default"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(slotText(mergeParsedDate(*c.slot, parse(c.title), kNow)), QString::fromUtf8(c.expected))
            << c.title;

    // Typing "tomorrow" and then deleting it gives the slot back.
    const QuickAddDateSlot tomorrow = mergeParsedDate(defaultToday, parse("Call tomorrow"), kNow);
    // The merge keeps the slot it replaced in beforeNlp, and the next line relies on that to get
    // the default day back.
    ASSERT_TRUE(tomorrow.beforeNlp);
    EXPECT_EQ(mergeParsedDate(tomorrow, parse("Call"), kNow), defaultToday);
    // A day named without a time keeps the slot's time.
    EXPECT_EQ(slotText(mergeParsedDate(slotOn(at(2026, 3, 11, 8, 0), true, true), parse("Call friday"), kNow)),
              QStringLiteral("2026-03-13 08:00"));
}

// The fromParse flag separates a typed value from a picked one. A 3 that came from the title
// becomes 5 or disappears with the next parse; a 3 without the flag survives both.
TEST(MergeParsedValue, WithdrawsOnlyWhatTheTitleGave)
{
    const std::optional<int> none;
    struct Case {
        std::optional<int> current;
        bool dismissed;
        bool fromParse;
        std::optional<int> parsed;
        std::optional<int> value;
        bool fromParseAfter;
    };
    // In the last row the dismissed value stays 3 with its flag still set, so the merge itself
    // does not clear it. In Bar that is the work of revertDismissedType.
    const Case cases[] = {
        {none, false, false, 5, 5, true},
        {3, false, false, 5, 3, false}, // picked by hand stays
        {3, false, true, 5, 5, true},
        {3, false, true, none, none, false},
        {3, false, false, none, 3, false},
        {3, true, true, 5, 3, true}, // dismissed: the title no longer changes it
    };
    for (const Case &c : cases) {
        const MergedValue<int> merged = mergeParsedValue(c.current, c.dismissed, c.fromParse, c.parsed);
        EXPECT_EQ(merged.value, c.value);
        EXPECT_EQ(merged.fromParse, c.fromParseAfter);
    }
}

TEST(ApplyParsedTitle, KeepsWhatTheUserPicked)
{
    Bar bar;
    bar.type("Pay rent every month !1");
    EXPECT_EQ(bar.chips.priority, TaskPriority::high);
    EXPECT_TRUE(bar.chips.priorityFromParse);
    ASSERT_TRUE(bar.chips.recurrence);
    EXPECT_EQ(bar.chips.recurrence->frequency, models::RecurrenceFrequency::monthly);

    // "Low" picked in the priority chip outlives later edits, "!1" or not.
    bar.chips.priority = TaskPriority::low;
    // The flag has to be cleared along with the new value. While it is set the priority counts as
    // the title's, and the next keystroke could put high back.
    bar.chips.priorityFromParse = false;
    bar.type("Pay rent every month !1 now");
    bar.type("Pay rent every month !1");
    EXPECT_EQ(bar.chips.priority, TaskPriority::low);

    // A priority from "!1" goes when "!1" goes.
    Bar typed;
    typed.type("Pay rent !1");
    typed.type("Pay rent");
    // A withdrawn priority goes back to the enum's none, whereas a withdrawn deadline, further
    // down, becomes an empty optional.
    EXPECT_EQ(typed.chips.priority, TaskPriority::none);
    EXPECT_FALSE(typed.chips.priorityFromParse);

    // A deadline picked by hand stays; one from "by friday" goes with its words.
    Bar deadline;
    // Set before anything is typed and without any mark that it came from a title, which makes it
    // a deadline picked by hand.
    deadline.chips.deadline = LocalDate(2026, 4, 1);
    deadline.type("Send report by friday");
    EXPECT_EQ(deadline.chips.deadline, LocalDate(2026, 4, 1));
    Bar parsedDeadline;
    parsedDeadline.type("Send report by friday");
    // The first Friday after Wednesday the 11th is the 13th.
    EXPECT_EQ(parsedDeadline.chips.deadline, LocalDate(2026, 3, 13));
    parsedDeadline.type("Send report");
    EXPECT_FALSE(parsedDeadline.chips.deadline);
}

TEST(ApplyParsedTitle, GivesExtraDaysOnlyWithADayTakenFromTheTitle)
{
    Bar bar;
    bar.type("Call Ann mon, wed and fri");
    // One day sits in the slot and the two others in extraDates. allDates joins them, and the
    // button's text follows that count.
    EXPECT_EQ(allDates(bar.chips.dateSlot, bar.chips.extraDates).size(), 3);
    EXPECT_EQ(submitLabel(false, allDates(bar.chips.dateSlot, bar.chips.extraDates).size()),
              QStringLiteral("Add 3 tasks"));

    // After a schedule picked by hand, the next keystroke brings no extra days back.
    bar.chips.dateSlot = slotOn(at(2026, 3, 25), false, false);
    bar.chips.extraDates.clear();
    bar.type("Call Ann mon, wed and fri!");
    EXPECT_TRUE(bar.chips.extraDates.isEmpty());

    // Nor with a repeat rule.
    Bar repeating;
    repeating.type("Yoga mon, wed and fri every week");
    // With a rule the weekdays belong to the repetition, so no separate tasks are planned for
    // them.
    EXPECT_TRUE(repeating.chips.recurrence);
    EXPECT_TRUE(repeating.chips.extraDates.isEmpty());
}

TEST(Dismissals, EscapeStripsOneKindAtATimeAndTheWordsStay)
{
    Bar bar;
    // Gives Escape a day to fall back to. Once the title's date is dismissed, this default must
    // return with its flag.
    bar.chips.dateSlot = slotOn(at(2026, 3, 11), false, true);
    bar.type("Call Ann mon, wed and fri !2");
    EXPECT_EQ(submitLabel(false, allDates(bar.chips.dateSlot, bar.chips.extraDates).size()),
              QStringLiteral("Add 3 tasks"));

    // The date goes before the priority, and the days in extraDates go with it in the same step.
    ASSERT_TRUE(bar.escape()); // date
    EXPECT_EQ(slotText(bar.chips.dateSlot), QStringLiteral("2026-03-11 default"));
    EXPECT_TRUE(bar.chips.extraDates.isEmpty());
    EXPECT_EQ(submitLabel(false, allDates(bar.chips.dateSlot, bar.chips.extraDates).size()),
              QStringLiteral("Add task"));
    // Only the dismissed kind returns to the title: the day words are back, while "!2" is still
    // cut out because the priority still applies.
    EXPECT_EQ(cleanedTitleWithDismissals(bar.last, bar.dismissed), QStringLiteral("Call Ann mon, wed and fri"));
    // Later keystrokes no longer apply the date.
    bar.type("Call Ann mon, wed and fri !2 ");
    EXPECT_EQ(slotText(bar.chips.dateSlot), QStringLiteral("2026-03-11 default"));

    ASSERT_TRUE(bar.escape()); // priority
    EXPECT_EQ(bar.chips.priority, TaskPriority::none);
    EXPECT_EQ(cleanedTitleWithDismissals(bar.last, bar.dismissed), QStringLiteral("Call Ann mon, wed and fri !2"));
    EXPECT_FALSE(bar.escape()); // nothing left: Escape reaches the surface

    // Dismissing the until words keeps the rule without its end.
    Bar until;
    until.type("Stretch daily until friday");
    ASSERT_TRUE(until.chips.recurrence && until.chips.recurrence->endDate);
    // Dismisses the bound by hand, since escape() chooses the kind itself. The rule and its end
    // are separate kinds, so one can go without the other.
    until.dismissed.insert(T::recurrenceBound);
    until.chips = revertDismissedType(T::recurrenceBound, until.chips);
    ASSERT_TRUE(until.chips.recurrence);
    EXPECT_FALSE(until.chips.recurrence->endDate);
    EXPECT_EQ(until.chips.recurrence->frequency, models::RecurrenceFrequency::daily);
    // "daily" is still cut out because the rule still applies, and "until friday" is ordinary text
    // again.
    EXPECT_EQ(cleanedTitleWithDismissals(until.last, until.dismissed), QStringLiteral("Stretch until friday"));
}

// A dismissal holds for the phrase it was made for, and ends once those words leave the title.
TEST(Dismissals, HoldForTheDismissedPhraseOnly)
{
    // One scenario: the steps in order, then the slot, the title to send and the priority expected
    // after the last step. Steps in between are not checked.
    struct Case {
        std::initializer_list<const char *> steps; // a title typed, or "Esc"
        const char *slot;
        const char *sent;
        TaskPriority priority = TaskPriority::none;
    };
    // What counts is whether the words ever left the title. Typing "Dentist" in between removes
    // "tomorrow" and ends the dismissal, so the word is recognised when it returns. "Dentist
    // tomorrow at 3pm" still contains it, so the longer phrase applies for the moment and going
    // back to "Dentist tomorrow" finds the dismissal still in force.
    const Case cases[] = {
        // The field cleared, then a new title: recognised afresh.
        {{"Dentist tomorrow", "Esc", "", "Dentist tomorrow 3pm"}, "2026-03-12 15:00", "Dentist"},
        {{"Dentist tomorrow", "Esc", "Dentist", "Dentist tomorrow"}, "2026-03-12", "Dentist"},
        // Typing on around the dismissed words keeps them plain text.
        {{"Dentist tomorrow", "Esc", "Dentist tomorrow, Ann"}, "2026-03-11 default", "Dentist tomorrow, Ann"},
        // Other words are another phrase; going back to the dismissed one dismisses it again.
        {{"Dentist tomorrow", "Esc", "Dentist tomorrow at 3pm"}, "2026-03-12 15:00", "Dentist"},
        {{"Dentist tomorrow", "Esc", "Dentist tomorrow at 3pm", "Dentist tomorrow"},
         "2026-03-11 default", "Dentist tomorrow"},
        {{"Pay rent !1", "Esc", "Pay rent !1 now"}, "2026-03-11 default", "Pay rent !1 now"},
        {{"Pay rent !1", "Esc", "Pay rent", "Pay rent !2"}, "2026-03-11 default", "Pay rent", TaskPriority::medium},
    };
    for (const Case &c : cases) {
        Bar bar;
        bar.chips.dateSlot = slotOn(at(2026, 3, 11), false, true);
        QStringList steps;
        for (const char *step : c.steps) {
            steps << QString::fromUtf8(step);
            // Wrapping the step in a QByteArray compares the text; comparing two char pointers
            // would compare addresses.
            if (QByteArray(step) == "Esc")
                EXPECT_TRUE(bar.escape());
            else
                bar.type(step);
        }
        // The rows have no names, so a failure prints its steps, joined by slashes.
        const std::string trace = steps.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(slotText(bar.chips.dateSlot), QString::fromUtf8(c.slot)) << trace;
        EXPECT_EQ(cleanedTitleWithDismissals(bar.last, bar.dismissed), QString::fromUtf8(c.sent)) << trace;
        EXPECT_EQ(bar.chips.priority, c.priority) << trace;
    }
}

// Spans include their start and exclude their end. Cutting {3, 5} from {0, 10} leaves {0, 3} and
// {5, 10}. A cut may reach past a span: {25, 40} shortens {20, 30} to {20, 25}.
TEST(SubtractSpans, CutsTheRemovedPartsOutOfEveryKeptSpan)
{
    const QList<TitleSpan> kept{{0, 10}, {12, 15}, {20, 30}};
    EXPECT_EQ(subtractSpans(kept, {{3, 5}, {25, 40}}),
              (QList<TitleSpan>{{0, 3}, {5, 10}, {12, 15}, {20, 25}}));
    // A span that is covered whole disappears; no empty span is left in its place.
    EXPECT_EQ(subtractSpans(kept, {{0, 30}}), QList<TitleSpan>{});
    EXPECT_EQ(subtractSpans(kept, {{10, 12}}), kept); // touching is not overlapping
}

// Stands in for a time zone with a fixed offset. UTC is local time minus the offset, so 07:00 at
// plus two hours gives 05:00 UTC.
Timestamp zonedAtOffset(const LocalDateTime &t, int offsetHours)
{
    return Timestamp::utc(t.date.year(), t.date.month(), t.date.day(), t.hour, t.minute)
        .addSeconds(-std::int64_t(offsetHours) * 3600);
}

TEST(BuildTaskRequests, SendsTheCleanedTitleAndDatesInTheServersForm)
{
    const ZonedTime plusTwo = [](const LocalDateTime &t) { return zonedAtOffset(t, 2); };
    Bar bar;
    bar.type("Yoga mon, wed and fri at 7am");
    TaskValues values;
    // The raw text ends in a space that the parsed title did not have, and the request's title
    // must still come out as "Yoga".
    values.titleText = QStringLiteral("Yoga mon, wed and fri at 7am ");
    values.parse = bar.last;
    values.scheduleDate = bar.chips.dateSlot.dateTime;
    values.hasTime = bar.chips.dateSlot.hasTime;
    values.extraDates = bar.chips.extraDates;
    values.priority = TaskPriority::medium;
    values.tagIds = {QStringLiteral("t1")};
    const std::optional<TaskRequests> built = buildTaskRequests(values, {}, plusTwo);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->first.title, QStringLiteral("Yoga"));
    // The first request takes the day named first, Monday the 16th, although Wednesday and Friday
    // come earlier. The 11th is kept among the extras even though 7am has already passed at 10:15.
    EXPECT_EQ(built->first.dueDate, Timestamp::utc(2026, 3, 16, 5));
    EXPECT_TRUE(built->first.hasDueTime);
    ASSERT_EQ(built->extra.size(), 2);
    EXPECT_EQ(built->extra[0].dueDate, Timestamp::utc(2026, 3, 11, 5));
    EXPECT_EQ(built->extra[1].dueDate, Timestamp::utc(2026, 3, 13, 5));
    EXPECT_EQ(built->extra[1].priority, TaskPriority::medium);

    // A day without a time is midnight UTC of that day, in any zone; so is the deadline.
    TaskValues dateOnlyValues;
    dateOnlyValues.titleText = QStringLiteral("tomorrow");
    dateOnlyValues.parse = parse("tomorrow");
    dateOnlyValues.scheduleDate = at(2026, 3, 12);
    dateOnlyValues.deadline = LocalDate(2026, 3, 20);
    const auto plain = buildTaskRequests(dateOnlyValues, {}, plusTwo);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->first.title, QStringLiteral("tomorrow")); // made only of phrases
    // The zone is not applied here. Midnight of the 12th shifted by two hours would be 22:00 UTC
    // on the 11th, the day before.
    EXPECT_EQ(plain->first.dueDate, Timestamp::utc(2026, 3, 12));
    EXPECT_FALSE(plain->first.hasDueTime);
    EXPECT_EQ(plain->first.deadline, Timestamp::utc(2026, 3, 20));

    TaskValues blank;
    blank.titleText = QStringLiteral("   ");
    // A title of spaces gives no requests at all, so callers must check the optional before they
    // read it.
    EXPECT_FALSE(buildTaskRequests(blank, {}, plusTwo));
}

TEST(BuildTaskRequests, KeepsOneRepeatingTaskAndItsEndDay)
{
    // A rule picked by hand with an end written as a local evening: the day is kept as is.
    TaskValues values;
    values.titleText = QStringLiteral("Yoga mon, wed and fri");
    values.parse = parse("Yoga mon, wed and fri");
    values.scheduleDate = at(2026, 3, 16);
    // Two extra days are supplied on purpose: the rule below has to suppress them, or each would
    // become a task beside the repeating one.
    values.extraDates = {at(2026, 3, 18), at(2026, 3, 20)};
    SetRecurrenceRequest rule;
    rule.frequency = models::RecurrenceFrequency::weekly;
    // Of 22:00 on 30 June only the day survives, sent as midnight UTC of the same date.
    rule.endDate = Timestamp::utc(2026, 6, 30, 22, 0);
    values.recurrence = rule;
    const auto built = buildTaskRequests(values, {}, {});
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->extra.isEmpty());
    ASSERT_TRUE(built->first.recurrence);
    EXPECT_EQ(built->first.recurrence->endDate, Timestamp::utc(2026, 6, 30));
}

TEST(BuildTaskRequests, ChecksReferencesAndWritesMentionLinks)
{
    TaskValues values;
    values.titleText = QStringLiteral("Lunch with @Anna tomorrow");
    values.parse = parse("Lunch with @Anna tomorrow");
    mention_text::MentionSpan anna;
    anna.entityId = QStringLiteral("p7");
    anna.entityType = QStringLiteral("person");
    anna.title = QStringLiteral("Anna");
    // Offsets count from the start of the raw text: "Lunch with " has 11 characters and "@Anna" 5,
    // so the span runs from 11 up to but not including 16.
    anna.start = 11;
    anna.end = 16;
    values.titleMentions = {anna};
    values.description = QStringLiteral("Ask @Anna about it");
    // The list above already holds its own copy, so the same variable can be reused for the
    // description's offsets.
    anna.start = 4;
    anna.end = 9;
    values.descriptionMentions = {anna};
    values.projectId = QStringLiteral("gone");
    values.sectionId = QStringLiteral("s1");
    values.areaId = QStringLiteral("a1");
    values.tagIds = {QStringLiteral("t1"), QStringLiteral("deleted"), QStringLiteral("t2")};
    ReferenceChecks checks;
    // An empty result means that the project is gone. No check is set for the area, and its id
    // passes through unchanged.
    checks.projectId = [](const std::optional<QString> &) { return std::optional<QString>(); };
    checks.tagIds = [](const QList<QString> &ids) {
        QList<QString> kept = ids;
        kept.removeAll(QStringLiteral("deleted"));
        return kept;
    };
    const auto built = buildTaskRequests(values, checks, {});
    ASSERT_TRUE(built);
    // The date words are cut and the mention is turned into a link in the same title, although its
    // offsets refer to the text before the cut.
    EXPECT_EQ(built->first.title, QStringLiteral("Lunch with [@Anna](person:p7)"));
    EXPECT_EQ(built->first.description, QStringLiteral("Ask [@Anna](person:p7) about it"));
    // A project that no longer exists takes its section with it; the area stays.
    EXPECT_FALSE(built->first.projectId);
    EXPECT_FALSE(built->first.sectionId);
    EXPECT_EQ(built->first.areaId, QStringLiteral("a1"));
    EXPECT_EQ(built->tagIds, (QList<QString>{QStringLiteral("t1"), QStringLiteral("t2")}));
}

TEST(MentionMarkup, ReplacesEachLabelOnceByItsOwnSpan)
{
    mention_text::MentionSpan first{QStringLiteral("1"), QStringLiteral("person"), QStringLiteral("Ann"), 0, 4,
                              mention_text::MentionTriggerType::at};
    mention_text::MentionSpan second = first;
    second.entityId = QStringLiteral("2");
    second.start = 9;
    second.end = 13;
    // The span 0 to 0 does not cover "#home", which starts at 14, yet the label is linked below:
    // it is found by its text.
    mention_text::MentionSpan tag{QStringLiteral("9"), QStringLiteral("tag"), QStringLiteral("home"), 0, 0,
                            mention_text::MentionTriggerType::hash};
    // Two people of the same name keep their own links; a label typed away is skipped.
    EXPECT_EQ(mention_text::applyMentionMarkup(QStringLiteral("@Ann and @Ann #home"), {first, second, tag}),
              QStringLiteral("[@Ann](person:1) and [@Ann](person:2) [#home](tag:9)"));
    // The trigger character belongs to the label, so a bare "Ann" matches neither span and the
    // text comes back as it was.
    EXPECT_EQ(mention_text::applyMentionMarkup(QStringLiteral("Ann and someone"), {first, second}),
              QStringLiteral("Ann and someone"));
    EXPECT_EQ(mention_text::mentionMarkup(QStringLiteral("n1"), QStringLiteral("Plan"), QStringLiteral("note"),
                                    mention_text::MentionTriggerType::wikiLink),
              QStringLiteral("[[[Plan]]](note:n1)"));
}

} // namespace
