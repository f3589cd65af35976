// The weather calls: this server reaches no weather service and says so to a signed-in caller.
#include "tests/server/account_client.h"

#include <gtest/gtest.h>

namespace server_tests::weather {
namespace {

class WeatherRoutesTest : public SignedInServerTest {};

TEST_F(WeatherRoutesTest, LocationSearchAnswersThatWeatherIsNotAvailable)
{
    const Reply reply = callAs(m_ann, "GET", "/weather/locations?q=Paris");
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body, message("Weather is not available on this server."));
    EXPECT_EQ(send(*m_client, "GET", "/weather/locations", "", {}).status, 401);
}

} // namespace
} // namespace server_tests::weather
