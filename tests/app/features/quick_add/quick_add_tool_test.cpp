/*
 * Runs the quick-add tool inside the test process on small JSON case files and checks its output
 * lines and exit codes. run() serialises a file, passes it to runText with string streams and
 * parses each output line back into JSON. The clock and the zone come from the file or from a
 * single case, so the machine's own do not matter. The exit code is 0 when all cases succeed, 1
 * when some case fails and 2 when the file as a whole cannot be used.
 */
#include "tools/quick_add/quick_add_tool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quick_add_tool::Json;

struct ToolRun {
    int exitCode = 0;
    std::vector<Json> lines;
    std::string err;
};

ToolRun run(const Json &file)
{
    std::ostringstream out;
    std::ostringstream err;
    ToolRun r;
    r.exitCode = quick_add_tool::runText(file.dump(), out, err);
    std::istringstream lines(out.str());
    // Each line has to be a complete JSON value. Json::parse throws on anything else, so stray
    // output fails the test.
    for (std::string line; std::getline(lines, line);)
        r.lines.push_back(Json::parse(line));
    r.err = err.str();
    return r;
}

Json file(const char *now, const char *zone, Json cases)
{
    return Json{{"now", now}, {"timezone", zone}, {"cases", std::move(cases)}};
}

// For lines that hold both keys. The const operator[] does not supply a missing one, so error
// lines must not be passed here.
Json due(const Json &line)
{
    return Json::array({line["due_date"], line["due_time"]});
}

TEST(QuickAddTool, WritesTheFirstRequestOfEachCase)
{
    const ToolRun r = run(file("2026-03-11T10:15:00", "Europe/Berlin",
                           Json::array({Json{{"input", "Pay rent every month on the 1st p1"}},
                                        Json{{"input", "Yoga mon, wed and fri at 7am"}},
                                        Json{{"input", "Standup every weekday until march 31"}},
                                        Json{{"input", "Submit report due by friday"}},
                                        Json{{"input", "tomorrow"}},
                                        Json{{"input", "   "}},
                                        Json{{"input", "Call tomorrow"}, {"extra", true}}})));
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 7u);
    // Compares the whole text, which fixes the order of the keys and the written nulls as part of
    // the format. The rule names no start, so the task is due today, the 11th, and the 1st appears
    // only as month_day.
    EXPECT_EQ(r.lines[0].dump(),
              R"({"title":"Pay rent","due_date":"2026-03-11","due_time":null,"duration_minutes":null,)"
              R"("deadline":null,"start_date":null,"priority":"high","recurrence":{"frequency":"monthly",)"
              R"("interval":1,"schedule_type":"fixed","weekdays":null,"month_day":1,"month_week":null,)"
              R"("end_date":null,"end_count":null},"extra_dates":[],"warnings":[]})");
    EXPECT_EQ(r.lines[1]["title"], "Yoga");
    EXPECT_EQ(due(r.lines[1]), Json::array({"2026-03-16", "07:00"}));
    EXPECT_EQ(r.lines[1]["extra_dates"], Json::array({"2026-03-11", "2026-03-13"}));
    // Weekdays count from 0 for Monday, so Monday to Friday is 0 to 4.
    EXPECT_EQ(r.lines[2]["recurrence"]["weekdays"], Json::array({0, 1, 2, 3, 4}));
    EXPECT_EQ(r.lines[2]["recurrence"]["end_date"], "2026-03-31");
    EXPECT_EQ(r.lines[3]["deadline"], "2026-03-13");
    // "due by" sets the deadline alone and leaves the due date null.
    EXPECT_EQ(r.lines[3]["due_date"], nullptr);
    EXPECT_EQ(r.lines[4]["title"], "tomorrow");
    EXPECT_EQ(due(r.lines[4]), Json::array({"2026-03-12", nullptr}));
    // A blank title still writes its line, so line and case numbers stay in step.
    EXPECT_EQ(r.lines[5]["title"], ""); // nothing is created
    EXPECT_EQ(r.lines[6]["title"], "Call"); // unknown keys are ignored
}

TEST(QuickAddTool, PlacesTimesInTheGivenZoneAcrossAClockChange)
{
    // Berlin moves from 02:00 to 03:00 on 29 March 2026.
    const ToolRun r = run(file("2026-03-28T20:00:00", "Europe/Berlin",
                           Json::array({Json{{"input", "Call tomorrow at 2:30am"}},
                                        Json{{"input", "Call tomorrow at 9am"}},
                                        Json{{"input", "Call in 3 hours"}},
                                        Json{{"input", "Call tomorrow at 9am"}, {"now", "2026-03-11T23:59:00"}},
                                        Json{{"input", "Call at 9am"}, {"now", "2026-03-11T10:15:00"}}})));
    ASSERT_EQ(r.exitCode, 0);
    // 02:30 does not exist on that day, and the tool moves it on by the skipped hour.
    EXPECT_EQ(due(r.lines[0]), Json::array({"2026-03-29", "03:30"}));
    EXPECT_EQ(due(r.lines[1]), Json::array({"2026-03-29", "09:00"}));
    EXPECT_EQ(due(r.lines[2]), Json::array({"2026-03-28", "23:00"}));
    // The case's own "now" replaces the file's, so tomorrow is the 12th and not the 29th.
    EXPECT_EQ(due(r.lines[3]), Json::array({"2026-03-12", "09:00"}));
    // A bare time already past today goes to tomorrow.
    EXPECT_EQ(due(r.lines[4]), Json::array({"2026-03-12", "09:00"}));

    // Far east of UTC the untimed day keeps its date and the timed one its clock.
    const ToolRun east = run(file("2026-03-11T10:15:00", "Pacific/Kiritimati",
                              Json::array({Json{{"input", "Call tomorrow 9am"}}, Json{{"input", "Call tomorrow"}}})));
    // Kiritimati is 14 hours ahead of UTC, so 09:00 there on the 12th is 19:00 UTC on the 11th. A
    // date read from the UTC value would be a day early.
    EXPECT_EQ(due(east.lines[0]), Json::array({"2026-03-12", "09:00"}));
    EXPECT_EQ(due(east.lines[1]), Json::array({"2026-03-12", nullptr}));
}

TEST(QuickAddTool, AppliesOptionsAndTheParsingSwitch)
{
    Json f = file("2026-03-11T10:15:00", "UTC",
                  Json::array({Json{{"input", "Report 15/3"}},
                               Json{{"input", "Report 15/3"}, {"options", {{"dayFirst", false}}}},
                               Json{{"input", "Dinner tomorrow evening"}, {"options", {{"evening", "19:30"}}}},
                               Json{{"input", "Call tomorrow !1"}, {"parsing_enabled", false}}}));
    // These options hold for the whole file unless a case sets its own, and the unknown "colour"
    // must not cause an error.
    f["options"] = {{"dayFirst", true}, {"colour", "ignored"}};
    const ToolRun r = run(f);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines[0]["due_date"], "2026-03-15");
    // With the month first, 15/3 would need a fifteenth month, so it is no date and stays in the
    // title.
    EXPECT_EQ(r.lines[1]["title"], "Report 15/3");
    EXPECT_EQ(due(r.lines[2]), Json::array({"2026-03-12", "19:30"}));
    // With parsing off, the date words and "!1" stay in the title, and neither chip value is set.
    EXPECT_EQ(r.lines[3]["title"], "Call tomorrow !1");
    EXPECT_EQ(r.lines[3]["priority"], "none");
    EXPECT_EQ(r.lines[3]["due_date"], nullptr);
}

TEST(QuickAddTool, ReportsBadCasesAndUnreadableFiles)
{
    const ToolRun r = run(file("2026-03-11T10:15:00", "UTC",
                           Json::array({Json{{"input", 5}}, Json{{"input", "Call tomorrow"}},
                                        Json{{"input", "x"}, {"now", "soon"}},
                                        Json{{"input", "x"}, {"options", {{"weekEndsOn", 3}}}}})));
    // One bad case is enough for exit code 1, but the others still run and write their lines.
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.lines.size(), 4u);
    // Cases are numbered from 1 in messages, while lines are indexed from 0 here.
    EXPECT_EQ(r.lines[0]["error"], "case 1: \"input\" must be a text");
    EXPECT_EQ(r.lines[1]["title"], "Call");
    EXPECT_TRUE(r.lines[2]["error"].get<std::string>().starts_with("case 3: "));
    EXPECT_TRUE(r.lines[3]["error"].get<std::string>().starts_with("case 4: "));

    std::ostringstream out;
    std::ostringstream err;
    // An unreadable file writes nothing to the output stream and its message to the error stream,
    // so a reader of the output never meets half a result.
    EXPECT_EQ(quick_add_tool::runText("{not json", out, err), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_FALSE(err.str().empty());
    // The zone is checked even when there are no cases, and a bad one fails the whole file.
    EXPECT_EQ(run(file("2026-03-11T10:15:00", "Mars/Olympus", Json::array())).exitCode, 2);
    EXPECT_EQ(quick_add_tool::runFile(QStringLiteral("/nonexistent/cases.json"), out, err), 2);
}

} // namespace
