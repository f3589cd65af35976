// The weather place picker against the server, which reaches no weather service: the search's
// refusal shown in words, a chosen place replacing the search at once, and clearing it.

#include "app/features/settings/ui/location_search_field.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QLineEdit>
#include <QTest>

namespace settings_ui_test {
namespace {

using namespace std::chrono_literals;
using tasks_test::waitUntil;

class WeatherOnServer : public tasks_test::TasksOnServer {};

TEST_F(WeatherOnServer, TheSearchSaysTheServiceCannotBeReachedAndAChoiceShowsAtOnce)
{
    settings::LocationSearchField picker(window());
    picker.show();
    EXPECT_FALSE(picker.showsChosen());
    QTest::keyClicks(picker.field(), "P");
    m_time.advance(300ms);
    testing_support::processEvents();
    EXPECT_FALSE(picker.isSearching()) << "one character searches nothing";
    QTest::keyClicks(picker.field(), "aris");
    m_time.advance(300ms);
    // The client retries a 503 after its back-off: virtual time passes while nothing waits.
    ASSERT_TRUE(waitUntil([&] {
        if (api::requestsInFlight() == 0)
            m_time.advance(500ms);
        return !picker.errorText().isEmpty();
    }));
    EXPECT_EQ(picker.errorText(), "Can't reach weather service");
    EXPECT_TRUE(picker.results().isEmpty());

    picker.choose({"Paris, France", 48.85, 2.35});
    EXPECT_TRUE(picker.showsChosen());
    EXPECT_TRUE(picker.field()->text().isEmpty());
    picker.clearChoice();
    EXPECT_FALSE(picker.showsChosen());
    EXPECT_TRUE(picker.field()->isVisibleTo(&picker));
    EXPECT_TRUE(picker.results().isEmpty());
}

TEST(WeatherLocationJson, AStoredPlaceReadsBackAndAnythingElseIsNone)
{
    const settings::WeatherLocation place{"Oslo", 59.91, 10.75};
    EXPECT_EQ(settings::readWeatherLocation(settings::weatherLocationJson(place)), place);
    for (const char *text : {"", "{}", "[]", "not json", R"({"display_name":"X","latitude":"1","longitude":2})"})
        EXPECT_FALSE(settings::readWeatherLocation(QString::fromLatin1(text))) << text;
}

} // namespace
} // namespace settings_ui_test
