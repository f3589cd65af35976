// The result, tool and prompt views offscreen: what a result shows (five cards and the more line,
// nothing for what cannot show), the figures' field rows, the version list, the weather card, the
// tool card's chevron, failure box and retry, the steps' toggle, and the prompt's four answers.
#include "app/components/cards/ui/entity_card_view.h"
#include "app/components/display/ui/small_views.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/features/assistant/state/result_cards.h"
#include "app/features/assistant/ui/prompt_button.h"
#include "app/features/assistant/ui/result_views.h"
#include "app/features/assistant/ui/tool_approval_prompt.h"
#include "app/features/assistant/ui/tool_views.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using models::ToolCallState;
using models::ToolCallStatus;
using toolkit::json::Json;

// The id ends in a two-digit number (i = 0 gives "10", i = 6 gives "16"), which keeps the last
// group at twelve characters. The id therefore keeps the shape of a UUID and stays distinct per
// item for i from 0 to 89. The two dates are fixed so that no result depends on the clock.
Json taskItem(int i)
{
    return Json{{"id", "6f1c2a9e-4b7d-4e21-9c3a-1d2e3f4a5b" + std::to_string(10 + i)},
                {"title", "Task " + std::to_string(i)},
                {"created_at", "2026-01-10T09:00:00Z"},
                {"updated_at", "2026-01-10T09:00:00Z"}};
}

// Wraps count generated items in a tool result: the type goes under "result_type" and the items
// under the key that type uses. The key is passed in because it differs per type, such as "tasks",
// "people" or "notes".
Json listOf(const char *type, const char *key, int count, const std::function<Json(int)> &item)
{
    // Starting from an explicit array means a count of 0 still gives an empty list, not a null.
    Json items = Json::array();
    for (int i = 0; i < count; ++i)
        items.push_back(item(i));
    return Json{{"result_type", type}, {key, items}};
}

// Builds the state of one tool call. Incomplete means still running; a complete call carries a
// result or an error in the cases below. The name doubles as the id, so two calls of the same tool
// get the same id unless the caller changes one.
ToolCallState call(const char *name, bool complete, std::optional<Json> result = std::nullopt,
                   std::optional<QString> error = std::nullopt)
{
    ToolCallState state;
    state.id = QString::fromLatin1(name);
    state.name = QString::fromLatin1(name);
    state.isComplete = complete;
    if (result)
        state.result = models::JsonObject(*result);
    state.error = std::move(error);
    return state;
}

// Gives each test a fresh 420 by 900 window with a vertical layout, used by the tests that need
// real clicks or visibility. Tests that only read a view's state build it on the stack and never
// put it in the window.
class AssistantViews : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because Qt needs its application object before
    // a widget can be made.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        // The window owns the layout, so m_layout is a plain pointer that must not be deleted and
        // is valid only as long as m_window.
        m_layout = new QVBoxLayout(m_window.get());
        m_window->resize(420, 900);
    }
    // Puts the widget in the window and returns it once it is on screen. The layout makes the
    // widget a child of the window, so the tests pass in a bare new and never delete it.
    template<typename W>
    W *show(W *widget)
    {
        m_layout->addWidget(widget);
        // The stretch takes up the spare height of the window, so the widget is not pulled to 900
        // pixels and its height still says something about its content.
        m_layout->addStretch(1);
        m_window->show();
        // Has to be EXPECT: the ASSERT macros return without a value, which does not compile in a
        // function that returns a pointer. Waiting for exposure comes before the clicks the tests
        // send afterwards.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QApplication::processEvents();
        return widget;
    }
    static QStringList cardTitles(const assistant::ChatResultView &view)
    {
        QStringList titles;
        for (QWidget *part : view.parts())
            if (auto *card = qobject_cast<cards::EntityCardView *>(part))
                titles.append(card->card().title.text);
        return titles;
    }

    // Reduced motion holds for the whole test, so the checks need not wait for animations. Members
    // are destroyed in reverse order, so being declared before m_window keeps the scope alive
    // until the widgets are gone.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    std::unique_ptr<QWidget> m_window;
    QVBoxLayout *m_layout = nullptr;
};

TEST_F(AssistantViews, ListsShowFiveRowsAndTheMoreLine)
{
    struct Case {
        Json result;
        int cards;
        std::optional<QString> more;
    };
    // The cases sit around the limit of five. Seven tasks leave 7 - 5 = 2 for the line, six people
    // leave 1 and need the singular "contact", and exactly five notes leave no line at all. The
    // search hits name only their entity type, which is not enough for a card.
    const Case cases[] = {
        {listOf("task_list", "tasks", 7, taskItem), 5, QStringLiteral("and 2 more tasks")},
        {listOf("person_list", "people", 6, [](int i) { return Json{{"name", "P" + std::to_string(i)}}; }), 5,
         QStringLiteral("and 1 more contact")},
        {listOf("note_list", "notes", 5, [](int i) { return Json{{"title", "N" + std::to_string(i)}}; }), 5,
         std::nullopt},
        {listOf("entity_search", "results", 3, [](int) { return Json{{"entity_type", "task"}}; }), 0, std::nullopt},
    };
    for (const Case &c : cases) {
        // The view takes the result by pointer. Here it points into the cases array, which
        // outlives the view.
        assistant::ChatResultView view(&c.result, {});
        int cardsShown = 0;
        std::optional<QString> more;
        // Cards and the closing line come in the same list of parts, so the loop tells them apart
        // by type. An unset more afterwards means that no line was made, which differs from a line
        // with empty text.
        for (QWidget *part : view.parts()) {
            if (qobject_cast<cards::EntityCardView *>(part))
                ++cardsShown;
            else if (auto *line = dynamic_cast<assistant::ResultMoreLine *>(part))
                more = line->text();
        }
        EXPECT_EQ(cardsShown, c.cards) << c.result.dump();
        EXPECT_EQ(more, c.more) << c.result.dump();
        EXPECT_EQ(view.isEmpty(), c.cards == 0);
    }
    // A note that does not read as a record is a reference row of a note.
    const Json unreadable = Json::parse(R"({"result_type": "note_list", "notes": [{"title": "Loose note"}]})");
    assistant::ChatResultView notes(&unreadable, {});
    // Stops the test here if the count is wrong, since the next line indexes the first part.
    ASSERT_EQ(notes.parts().size(), 1);
    const cards::EntityCard &card = qobject_cast<cards::EntityCardView *>(notes.parts()[0])->card();
    EXPECT_EQ(card.title.text, QStringLiteral("Loose note"));
    EXPECT_EQ(card.openLabel, QStringLiteral("Open note"));
}

TEST_F(AssistantViews, WhatShowsNothing)
{
    // Each payload fails for its own reason: a bare confirmation, an unknown type despite its
    // list, no type, a string where the task object belongs, stats made of spaces only, and a tag
    // without a name.
    const char *results[] = {
        R"({"result_type": "task_deleted", "message": "Gone"})",
        R"({"result_type": "made_up", "tasks": [{}]})",
        R"({"message": "no type"})",
        R"({"result_type": "task_created", "task": "t1"})",
        R"({"result_type": "productivity_stats", "stats": "   "})",
        R"({"result_type": "tag_created", "tag": {"usage_count": 1}})",
    };
    for (const char *text : results) {
        const Json result = Json::parse(text);
        assistant::ChatResultView view(&result, {});
        EXPECT_TRUE(view.isEmpty()) << text;
        // An empty view must also ask for no height, or it would leave a gap in the layout around
        // it.
        EXPECT_EQ(view.sizeHint().height(), 0) << text;
    }
    // A null pointer is valid input and stands for a call that has no result.
    assistant::ChatResultView none(nullptr, {});
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(AssistantViews, AFieldOfTwentyEightCharactersSharesTheLabelsLine)
{
    // The two values lie on either side of the limit: 28 characters stay beside the label, 29 go
    // below it.
    const QString fits(28, QLatin1Char('a'));
    const QString longer(29, QLatin1Char('a'));
    EXPECT_FALSE(assistant::FiguresBlock::stacksValue({QStringLiteral("Label"), fits}));
    EXPECT_TRUE(assistant::FiguresBlock::stacksValue({QStringLiteral("Label"), longer}));
    assistant::FiguresBlock shared({std::nullopt, std::nullopt, {{QStringLiteral("Label"), fits}}});
    assistant::FiguresBlock stacked({std::nullopt, std::nullopt, {{QStringLiteral("Label"), longer}}});
    // Both blocks have the same label and are measured at the same width, so the value that is one
    // character longer accounts for the extra height.
    EXPECT_GT(stacked.heightForWidth(600), shared.heightForWidth(600)) << "the value goes under its label";

    QList<assistant::FiguresRecord> seven;
    for (int i = 0; i < 7; ++i)
        seven.append({QStringLiteral("R") + QString::number(i), std::nullopt, {}});
    assistant::FiguresResultList list(seven);
    // The card pointer is null for an empty list, as the last check of this test shows, so it has
    // to be tested before use.
    ASSERT_NE(list.card(), nullptr);
    EXPECT_EQ(list.card()->rowCount(), 5);
    ASSERT_NE(list.card()->moreLine(), nullptr);
    EXPECT_EQ(list.card()->moreLine()->text(), QStringLiteral("and 2 more"));
    // Exactly five records fill the card without a closing line, which is then a null pointer and
    // not an empty label.
    assistant::FiguresResultList five(seven.mid(0, 5));
    EXPECT_EQ(five.card()->moreLine(), nullptr);
    assistant::FiguresResultList empty({});
    EXPECT_EQ(empty.card(), nullptr);
}

TEST_F(AssistantViews, VersionListsCountWhatTheyLeaveOut)
{
    // Twelve versions run from number 12 down to 1. Only the first has an empty title and the
    // source "system", so the first row can be told from the rest. With five rows shown, 12 - 5 =
    // 7 are counted as older.
    Json versions = Json::array();
    for (int i = 0; i < 12; ++i)
        versions.push_back(Json{{"id", "v" + std::to_string(i)}, {"version", 12 - i}, {"title", i == 0 ? "" : "T"},
                                {"change_source", i == 0 ? "system" : "ai"}, {"created_at", "2026-01-10T09:00:00Z"}});
    const Json result{{"result_type", "task_versions"}, {"versions", versions}};
    assistant::ChatResultView view(&result, {});
    ASSERT_EQ(view.parts().size(), 1);
    auto *list = dynamic_cast<assistant::VersionHistoryList *>(view.parts()[0]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->card()->rowCount(), 5);
    EXPECT_EQ(list->card()->moreLine()->text(), QStringLiteral("and 7 older"));
    QList<assistant::VersionRow *> rows;
    // Picks the rows out of the card's direct children, which also include other objects such as
    // the closing line. Qt lists children in the order they were added, so rows[0] is expected to
    // be version 12.
    for (QObject *child : list->card()->children())
        if (auto *row = dynamic_cast<assistant::VersionRow *>(child))
            rows.append(row);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0]->titleText(), QStringLiteral("Untitled"));
    // Only the start of the line is compared; what follows the comma is left open.
    EXPECT_TRUE(rows[0]->sourceLine().startsWith(QStringLiteral("Changed by the app, ")));
    EXPECT_TRUE(rows[1]->sourceLine().startsWith(QStringLiteral("Changed by the assistant, ")));
    EXPECT_EQ(assistant::versionSourceText(QStringLiteral("user")), QStringLiteral("Changed by you"));

    // Copies the first five entries of the same array into a new result, to check the limit
    // itself: five versions give five rows and nothing to count.
    const Json five{{"result_type", "task_versions"}, {"versions", Json(std::vector<Json>(versions.begin(), versions.begin() + 5))}};
    assistant::ChatResultView shorter(&five, {});
    EXPECT_EQ(dynamic_cast<assistant::VersionHistoryList *>(shorter.parts()[0])->card()->moreLine(), nullptr);
}

TEST_F(AssistantViews, MemoryCardsExpandOnlyToWhatTheyUsedToSay)
{
    const theme::AppColors &colors = theme::AppColors::light();
    // Each field tests a fallback: an empty subject becomes "Untitled memory", a number as content
    // gives no subtitle, and a category outside any fixed list is still made readable, with
    // "work_is_fun" shown as "Work is fun".
    const cards::EntityCard untitled =
        assistant::knowledgeChangeCard(Json::parse(R"({"subject": "", "content": 4, "category": "work_is_fun"})"), colors);
    EXPECT_EQ(untitled.title.text, QStringLiteral("Untitled memory"));
    EXPECT_FALSE(untitled.subtitle);
    EXPECT_FALSE(untitled.details) << "no previous content: not tappable";
    EXPECT_FALSE(untitled.isTappable());
    ASSERT_EQ(untitled.chips.size(), 1);
    // std::get throws if the chip or the leading part holds another kind, so these lines check the
    // kind as well as the value.
    EXPECT_EQ(std::get<cards::MetaChip>(untitled.chips[0]).label, QStringLiteral("Work is fun"));
    EXPECT_EQ(std::get<cards::IconTile>(untitled.leading).iconColor, colors.green);

    const cards::EntityCard changed = assistant::knowledgeChangeCard(
        Json::parse(R"({"subject": "Tea", "content": "Likes green tea", "previous_content": "Likes coffee"})"), colors);
    ASSERT_TRUE(changed.details);
    ASSERT_EQ(changed.details->size(), 1);
    EXPECT_EQ(std::get<cards::CaptionedText>(changed.details->at(0)),
              (cards::CaptionedText{QStringLiteral("IT USED TO SAY"), QStringLiteral("Likes coffee")}));
    // The card has no open action; the earlier text is reached through its details.
    EXPECT_FALSE(changed.onOpen);
    EXPECT_EQ(changed.subtitle->maxLines, 3);
}

TEST_F(AssistantViews, WeatherReadsItsPayload)
{
    struct Case {
        const char *name;
        const char *payload;
        const char *location;
        const char *temperature;
        const char *condition;
    };
    // Covers rounding and fallbacks. Halves round away from zero: 20.5 gives 21 and -0.5 gives -1.
    // Without a unit the reading is in °F, without a place the title is "Weather", without a code
    // the condition is "Clear", and without a temperature a dash stands alone, with no unit behind
    // it.
    const Case cases[] = {
        {"celsius, rounded", R"({"location": "Lisbon", "unit": "celsius", "current_temp": 20.5, "current_code": 2.9})",
         "Lisbon", "21°C", "Partly cloudy"},
        {"no unit", R"({"current_temp": -0.5, "current_code": 50})", "Weather", "-1°F", "Cloudy"},
        {"no temperature, no code", R"({"unit": "kelvin"})", "Weather", "—", "Clear"},
        {"drizzle", R"({"current_code": 53})", "Weather", "—", "Drizzle"},
        {"showers", R"({"current_code": 81})", "Weather", "—", "Rain"},
        {"snow grains", R"({"current_code": 86})", "Weather", "—", "Snow"},
        {"storm", R"({"current_code": 96})", "Weather", "—", "Thunderstorm"},
        {"fog", R"({"current_code": 48})", "Weather", "—", "Fog"},
    };
    for (const Case &c : cases) {
        const assistant::WeatherReading reading = assistant::readWeather(Json::parse(c.payload));
        // The expected texts go through fromUtf8 because the degree sign and the dash take more
        // than one byte.
        EXPECT_EQ(reading.location, QString::fromUtf8(c.location)) << c.name;
        EXPECT_EQ(reading.temperature, QString::fromUtf8(c.temperature)) << c.name;
        EXPECT_EQ(reading.condition.label, QString::fromUtf8(c.condition)) << c.name;
    }
    EXPECT_EQ(assistant::weatherConditionOf(51).icon, assistant::weatherConditionOf(61).icon)
        << "drizzle and rain share the icon";

    // Day i falls on January 12 + i and has a maximum of 10 + i, so a temperature in the forecast
    // tells which entry it came from. For example, 11° is the entry at index 1.
    const auto days = [](int count) {
        Json daily = Json::array();
        for (int i = 0; i < count; ++i)
            daily.push_back(Json{{"date", "2026-01-" + std::to_string(12 + i)}, {"code", 0}, {"max_temp", 10 + i}});
        return assistant::readWeather(Json{{"daily", daily}}).forecast;
    };
    const QList<assistant::WeatherDay> eight = days(8);
    // Of eight days the first is left out and the next six are kept, indexes 1 to 6, hence 11° to
    // 16°. The eighth is dropped.
    ASSERT_EQ(eight.size(), 6);
    EXPECT_EQ(eight.first().maxTemperature, QStringLiteral("11°")) << "days 2 to 7";
    EXPECT_EQ(eight.last().maxTemperature, QStringLiteral("16°"));
    EXPECT_EQ(eight.first().weekday, QStringLiteral("Tue")) << "2026-01-13";
    ASSERT_EQ(days(2).size(), 1);
    EXPECT_EQ(days(2).first().maxTemperature, QStringLiteral("11°"));
    // A single day is the exception to leaving out the first: it is kept, since the forecast would
    // otherwise be empty. With two days the rule applies again and only the 11° one remains.
    ASSERT_EQ(days(1).size(), 1);
    EXPECT_EQ(days(1).first().maxTemperature, QStringLiteral("10°"));
    // Of the three entries two are objects, and leaving out the first of them gives one day. Its
    // date, 30 February, does not exist, so the weekday is empty, and the missing maximum shows as
    // a dash.
    const QList<assistant::WeatherDay> odd =
        assistant::readWeather(Json::parse(R"({"daily": [{"date": "not a date"}, 3, {"date": "2026-02-30"}]})")).forecast;
    ASSERT_EQ(odd.size(), 1) << "the second object only; the number is no day";
    EXPECT_EQ(odd[0].weekday, QString());
    EXPECT_EQ(odd[0].maxTemperature, QStringLiteral("—"));
    // A null in place of the list gives an empty forecast instead of an error.
    EXPECT_TRUE(assistant::readWeather(Json::parse(R"({"daily": null})")).forecast.isEmpty());

    auto *card = show(new assistant::WeatherResultCard(Json::parse(R"({"location": "Lisbon", "current_temp": 4})")));
    // The spoken name joins place, condition and temperature. The payload has neither code nor
    // unit, so the fallbacks "Clear" and °F must show up here too.
    EXPECT_EQ(card->accessibleName(), QStringLiteral("Lisbon, Clear, 4°F"));
}

TEST_F(AssistantViews, ToolCardsOfEachStatus)
{
    const Json tasks = listOf("task_list", "tasks", 2, taskItem);
    int retried = 0;
    struct Case {
        const char *name;
        ToolCallState call;
        ToolCallStatus status;
        bool expandable;
        bool failure;
    };
    // Status and expandability are separate: the confirmation is a success but has nothing to
    // open. An error does not always mean failure either, as "approval_timeout" counts as declined
    // and gets no failure box or retry.
    const Case cases[] = {
        {"running", call("delete_task", false), ToolCallStatus::running, false, false},
        {"success", call("get_tasks", true, tasks), ToolCallStatus::success, true, false},
        {"confirmation", call("delete_task", true, Json::parse(R"({"result_type": "task_deleted"})")),
         ToolCallStatus::success, false, false},
        {"failed", call("update_task", true, std::nullopt, QStringLiteral("quota_exceeded")), ToolCallStatus::failed,
         false, true},
        {"declined", call("update_task", true, std::nullopt, QStringLiteral("approval_timeout")),
         ToolCallStatus::declined, false, false},
    };
    for (const Case &c : cases) {
        assistant::ChatResultCardView card(c.call, [&] { ++retried; }, {});
        // These cards are not in a layout, so the test gives them the height they ask for at a
        // width of 400.
        card.resize(400, card.heightForWidth(400));
        EXPECT_EQ(card.status(), c.status) << c.name;
        EXPECT_EQ(card.statusIcon()->status(), c.status) << c.name;
        EXPECT_EQ(card.isExpandable(), c.expandable) << c.name;
        EXPECT_EQ(card.showsFailure(), c.failure) << c.name;
        EXPECT_EQ(card.retryButton() != nullptr, c.failure) << c.name;
        EXPECT_FALSE(card.isExpandable() && card.isExpanded()) << c.name << ": a successful call starts collapsed";
    }
    EXPECT_EQ(assistant::ChatResultCardView(call("delete_task", false), {}, {}).subtitle(), QStringLiteral("Working"));
    EXPECT_EQ(assistant::ChatResultCardView(call("delete_task", false), {}, {}).title(),
              QStringLiteral("Deleting the task"));
    // Without a retry action the failure box stands alone.
    EXPECT_EQ(assistant::ChatResultCardView(call("update_task", true, std::nullopt, QStringLiteral("x y")), {}, {})
                  .retryButton(),
              nullptr);

    auto *failed = show(new assistant::ChatResultCardView(call("update_task", true, std::nullopt, QStringLiteral("x_y")),
                                                          [&] { ++retried; }, {}));
    ASSERT_NE(failed->retryButton(), nullptr);
    EXPECT_EQ(failed->retryButton()->label(), QStringLiteral("Ask AI to retry"));
    QTest::mouseClick(failed->retryButton(), Qt::LeftButton);
    // The cards in the loop share this counter but are never clicked, so the 1 comes from this
    // single click.
    EXPECT_EQ(retried, 1);
}

TEST_F(AssistantViews, AToolCardOpensFromItsHeaderAndFollowsTheLiveCall)
{
    auto *card = show(new assistant::ChatResultCardView(call("get_tasks", false), {}, {}));
    QColor runningBorder = theme::AppColors::light().text;
    // A running card's border is the text colour at 8 percent opacity; a successful one has its
    // own colour at 30 percent, checked further down.
    runningBorder.setAlphaF(0.08f);
    EXPECT_EQ(card->borderColor(), runningBorder);
    // Kept as the baseline for the opened card, so it has to be read before the result arrives.
    const int running = card->height();
    // The same widget takes the finished call, as happens when a reply streams in. Events are
    // processed afterwards so that the layout catches up before the checks.
    card->setCall(call("get_tasks", true, listOf("task_list", "tasks", 2, taskItem)));
    QApplication::processEvents();
    EXPECT_EQ(card->subtitle(), QStringLiteral("2 tasks found"));
    EXPECT_EQ(card->status(), ToolCallStatus::success);
    // rgb() leaves out the opacity, so the colour is compared exactly here and the opacity
    // separately with a tolerance.
    EXPECT_EQ(card->borderColor().rgb(), QColor(0x7A8560).rgb());
    EXPECT_NEAR(card->borderColor().alphaF(), 0.30, 0.01);
    EXPECT_TRUE(card->isExpandable());
    EXPECT_FALSE(card->isExpanded());
    // The result view already exists while the card is collapsed, unlike the cards of the steps
    // view, which are made on opening.
    ASSERT_NE(card->resultView(), nullptr);
    QTest::mouseClick(card->header(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(card->isExpanded());
    EXPECT_GT(card->heightForWidth(400), running + 100) << "the two task cards show under the divider";
    QTest::mouseClick(card->header(), Qt::LeftButton);
    EXPECT_FALSE(card->isExpanded());

    // A confirmation has nothing to open: its header does nothing.
    auto *confirmation = new assistant::ChatResultCardView(
        call("delete_task", true, Json::parse(R"({"result_type": "task_deleted", "message": "Deleted Call Ada"})")), {}, {});
    // The layout takes ownership. A widget added to a visible window is shown only once events are
    // processed, so that has to come before the click.
    m_layout->insertWidget(0, confirmation);
    QApplication::processEvents();
    QTest::mouseClick(confirmation->header(), Qt::LeftButton);
    EXPECT_FALSE(confirmation->isExpanded());
    EXPECT_EQ(confirmation->subtitle(), QStringLiteral("Deleted Call Ada"));
    // With nothing to open, the header must not be a stop for the keyboard either.
    EXPECT_EQ(confirmation->header()->focusPolicy(), Qt::NoFocus);
}

TEST_F(AssistantViews, StepsRunTogetherAndOpenToTheirCards)
{
    const Json tasks = listOf("task_list", "tasks", 3, taskItem);
    QList<ToolCallState> calls = {call("get_tasks", true, tasks), call("get_tasks", true, tasks),
                                  call("get_tasks", true, tasks)};
    // The call helper gave all three the same id, "get_tasks", so the second and third get their
    // own.
    calls[1].id = QStringLiteral("2");
    calls[2].id = QStringLiteral("3");
    QList<QString> retried;
    auto *steps = show(new assistant::ToolStepsView(calls, false, nullptr,
                                                    [&](const ToolCallState &failed) { retried.append(failed.id); }, {}));
    ASSERT_EQ(steps->timeline()->lines().size(), 1);
    EXPECT_EQ(steps->timeline()->lines()[0]->labelText(), QStringLiteral("Read your tasks x3"));
    ASSERT_NE(steps->timeline()->toggleArea(), nullptr);
    EXPECT_EQ(steps->timeline()->toggleArea()->accessibleName(), QStringLiteral("Show what each step returned"));
    EXPECT_TRUE(steps->cards().isEmpty()) << "cards are made when the steps open";

    QTest::mouseClick(steps->timeline()->toggleArea(), Qt::LeftButton);
    EXPECT_TRUE(steps->isExpanded());
    // The timeline joins the three equal calls into one line, but each call keeps its own card.
    EXPECT_EQ(steps->cards().size(), 3);
    EXPECT_EQ(steps->timeline()->toggleArea()->accessibleName(), QStringLiteral("Hide the details"));

    // The live reply goes on: a failure joins, its card with a retry, a refusal without one.
    calls.append(call("update_task", true, std::nullopt, QStringLiteral("The task is locked.")));
    calls.append(call("delete_task", true, std::nullopt, QStringLiteral("permission_denied")));
    // The calls are replaced while the steps are open, so the new cards must appear without
    // another click. There are 3 + 1 + 1 = 5 cards but only 3 rows, because the three reads still
    // share one.
    steps->setCalls(calls);
    ASSERT_EQ(steps->cards().size(), 5);
    EXPECT_EQ(steps->rows().size(), 3);
    ASSERT_NE(steps->cards()[3]->retryButton(), nullptr);
    EXPECT_EQ(steps->cards()[4]->retryButton(), nullptr);
    QTest::mouseClick(steps->cards()[3]->retryButton(), Qt::LeftButton);
    // The callback receives the call whose button was pressed. Its id is "update_task" because the
    // helper uses the name as the id.
    EXPECT_EQ(retried, QList<QString>{QStringLiteral("update_task")});

    // Nothing to open: no toggle and no button to announce.
    assistant::ToolStepsView quiet({call("get_tasks", false)}, true, nullptr, {}, {});
    EXPECT_EQ(quiet.timeline()->toggleArea(), nullptr);
    EXPECT_TRUE(quiet.timeline()->lines()[0]->isCurrent()) << "the last step of a streaming reply";
    assistant::ToolStepsView nothing({}, false, nullptr, {}, {});
    EXPECT_TRUE(nothing.isHidden());
}

// Builds a request to delete a task that waits for an answer. The responding flag marks an answer
// as being on its way, which is what makes the prompt busy.
assistant::PendingToolApproval pending(bool responding)
{
    assistant::PendingToolApproval approval;
    approval.toolCallId = QStringLiteral("call-9");
    approval.toolName = QStringLiteral("delete_task");
    approval.arguments = models::JsonObject(Json::parse(R"({"task_id": "t", "reason": "done already"})"));
    approval.responding = responding;
    return approval;
}

TEST_F(AssistantViews, ThePromptsFourAnswers)
{
    QList<assistant::ApprovalResponse> answers;
    auto *prompt = show(new assistant::ToolApprovalPrompt(
        pending(false), std::nullopt, [&](const assistant::ApprovalResponse &response) { answers.append(response); }));
    // No subject is given, so the question falls back to a general wording for the tool. The
    // details show the reason but leave out the task id.
    EXPECT_EQ(prompt->question(), QStringLiteral("Delete this task?"));
    EXPECT_EQ(prompt->accessibleName(), QStringLiteral("Waiting for you: Delete this task?"));
    EXPECT_EQ(prompt->details(), QStringLiteral("Reason: done already"));
    EXPECT_EQ(prompt->explanation(),
              QStringLiteral("Either one applies to every \"Delete task\" from now on. Settings can change it back."));
    EXPECT_FALSE(prompt->spinner()->isVisible());
    // All four clicks get through because a click does not make the prompt busy by itself; that
    // happens only when it is given an approval with responding set.
    for (assistant::PromptButton *button : {prompt->allowButton(), prompt->declineButton(), prompt->alwaysAllowButton(),
                                            prompt->neverAllowButton()})
        QTest::mouseClick(button, Qt::LeftButton);
    using Level = models::ActionPermissionLevel;
    // The answers arrive in click order. The first two decide this call only and carry no level;
    // the last two also carry a lasting permission level that matches the decision.
    EXPECT_EQ(answers, (QList<assistant::ApprovalResponse>{{QStringLiteral("call-9"), true, std::nullopt},
                                                           {QStringLiteral("call-9"), false, std::nullopt},
                                                           {QStringLiteral("call-9"), true, Level::alwaysAllow},
                                                           {QStringLiteral("call-9"), false, Level::alwaysDeny}}));

    prompt->setApproval(pending(true));
    QApplication::processEvents();
    EXPECT_TRUE(prompt->spinner()->isVisible());
    for (assistant::PromptButton *button : {prompt->allowButton(), prompt->declineButton(), prompt->alwaysAllowButton(),
                                            prompt->neverAllowButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->label().toStdString();
        // Qt does not deliver mouse clicks to a disabled widget, so the number of answers must
        // stay at four.
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(answers.size(), 4) << "nothing is sent while busy";

    // The subject equals the reason in the arguments. It is quoted in the question, and the
    // details, which held nothing else to show, are then unset.
    assistant::ToolApprovalPrompt named(pending(false), QStringLiteral("done already"), {});
    EXPECT_EQ(named.question(), QStringLiteral("Delete \"done already\"?"));
    EXPECT_EQ(named.details(), std::nullopt) << "the subject is not told twice";
}

TEST_F(AssistantViews, ThePausedNoticeCountsItsSteps)
{
    int continued = 0;
    // A count of 1 needs the singular "step"; the notice below, with 3, checks the plural.
    EXPECT_EQ(assistant::PausedStepsNotice::message(1), QStringLiteral("Paused after 1 tool step"));
    auto *notice = show(new assistant::PausedStepsNotice(3, [&] { ++continued; }));
    EXPECT_EQ(notice->banner()->message(), QStringLiteral("Paused after 3 tool steps"));
    ASSERT_NE(notice->banner()->actionButton(), nullptr);
    // The notice's action sits on the banner inside it, so the click goes to the banner's button
    // and must reach the callback given to the notice exactly once.
    QTest::mouseClick(notice->banner()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(continued, 1);
}

} // namespace
