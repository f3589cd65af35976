// How varnoset-server reads its options and environment.
#include "server/server_options.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace server_tests {
namespace {

using server::ParsedOptions;
using server::ServerOptions;

// Feeds argument lists and made-up environments to parseServerOptions and checks the resulting
// options, the error text or the help outcome. parse joins the two inputs through environmentOf,
// and defaults gives the expected result when nothing is set. Most tests are tables, so a new
// setting is usually covered by adding a row.
QProcessEnvironment environmentOf(const QMap<QString, QString> &variables)
{
    // Starts empty and not from the system's environment, so variables set on the machine that
    // runs the tests cannot change a result. A variable inserted with an empty value is still
    // present, which is what the empty-variable cases need.
    QProcessEnvironment environment;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

// Puts a program name first, as in a real argument list, so the cases list only what follows it.
ParsedOptions parse(const QStringList &arguments, const QMap<QString, QString> &variables = {})
{
    return server::parseServerOptions(QStringList{"varnoset-server"} + arguments,
                                      environmentOf(variables));
}

// Takes the initial values of ServerOptions and adds the one default that depends on the user.
ServerOptions defaults()
{
    ServerOptions options;
    // GenericDataLocation is the user's data folder without an application name, so the server's
    // own folder name is appended. The path differs between machines and has to be computed.
    options.dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                      + "/varnoset-server";
    return options;
}

TEST(ServerOptions, DefaultsAreLoopbackPort8787AndTheUserDataFolder)
{
    const ParsedOptions parsed = parse({});
    ASSERT_EQ(parsed.outcome, ParsedOptions::Outcome::Run) << parsed.error.toStdString();
    // Host and port are written out here because defaults() reads them from ServerOptions itself:
    // if a default changed there, both sides of the last comparison would change together.
    EXPECT_EQ(parsed.options.host, "127.0.0.1");
    EXPECT_EQ(parsed.options.port, 8787);
    EXPECT_TRUE(parsed.options.dataDir.endsWith("/varnoset-server"));
    // Comparing the whole struct also covers the fields that have no line of their own above.
    EXPECT_EQ(parsed.options, defaults());
}

// Each row gives arguments, an environment and the options that must result, so that the order of
// precedence can be checked one setting at a time.
TEST(ServerOptions, OptionsOverrideEnvironmentThatOverridesDefaults)
{
    struct OptionsCase {
        const char *name;
        QStringList arguments;
        QMap<QString, QString> environment;
        ServerOptions expected;
    };
    // Applies a change to a copy of the defaults, so a row names only the fields that it expects
    // to differ.
    const auto with = [](auto change) {
        ServerOptions options = defaults();
        change(options);
        return options;
    };
    // These values differ from the defaults and from the options used below, so a result shows
    // which source it came from.
    const QMap<QString, QString> all = {{"VARNOSET_SERVER_HOST", "127.0.0.2"},
                                        {"VARNOSET_SERVER_PORT", "9000"},
                                        {"VARNOSET_SERVER_DATA_DIR", "/srv/env"}};
    const OptionsCase cases[] = {
        {"environment", {}, all, with([](ServerOptions &o) {
             o.host = "127.0.0.2";
             o.port = 9000;
             o.dataDir = "/srv/env";
         })},
        {"options over environment", {"--host", "127.0.0.3", "--port", "0", "--data-dir", "/srv/opt"},
         all, with([](ServerOptions &o) {
             o.host = "127.0.0.3";
             // Port 0 counts as a given value, not as a missing one, and so wins over the 9000 of
             // the environment.
             o.port = 0;
             o.dataDir = "/srv/opt";
         })},
        {"one option, the rest from the environment", {"--port", "1"}, all,
         with([](ServerOptions &o) {
             // Each setting is looked up on its own: --port 1 replaces the port, while host and
             // folder still come from the environment.
             o.host = "127.0.0.2";
             o.port = 1;
             o.dataDir = "/srv/env";
         })},
        {"option=value form", {"--port=65535", "--data-dir=/srv/eq"}, {},
         with([](ServerOptions &o) {
             // The highest port accepted; 65536 is among the errors below.
             o.port = 65535;
             o.dataDir = "/srv/eq";
         })},
        {"empty variables count as unset",
         {},
         {{"VARNOSET_SERVER_HOST", ""}, {"VARNOSET_SERVER_PORT", ""}, {"VARNOSET_SERVER_DATA_DIR", ""}},
         defaults()},
        {"a bad variable behind an option is not read", {"--port", "0"},
         {{"VARNOSET_SERVER_PORT", "nope"}}, with([](ServerOptions &o) { o.port = 0; })},
        {"verbose", {}, {{"VARNOSET_SERVER_VERBOSE", "1"}},
         with([](ServerOptions &o) { o.verbose = true; })},
        {"test routes", {}, {{"VARNOSET_SERVER_TEST_ROUTES", "1"}},
         with([](ServerOptions &o) { o.testRoutes = true; })},
        {"test routes need exactly 1", {}, {{"VARNOSET_SERVER_TEST_ROUTES", "yes"}}, defaults()},
        {"cheapest password hashes", {}, {{"VARNOSET_SERVER_PASSWORD_HASH", "minimum"}},
         with([](ServerOptions &o) { o.minimumHashCost = true; })},
        {"any other hash setting keeps the standard cost", {},
         {{"VARNOSET_SERVER_PASSWORD_HASH", "fast"}}, defaults()},
        {"token lifetime and sign-in limit",
         {},
         {{"VARNOSET_SERVER_ACCESS_TTL_SECONDS", "60"},
          {"VARNOSET_SERVER_AUTH_RATE_LIMIT", "3"},
          {"VARNOSET_SERVER_AUTH_RATE_WINDOW_SECONDS", "30"}},
         with([](ServerOptions &o) {
             // Three different numbers, so that a mix-up between the three settings would show.
             o.accessTtlSeconds = 60;
             o.authRateLimit = 3;
             o.authRateWindowSeconds = 30;
         })},
        {"the assistant's switch, pace, approval wait and rounds",
         {},
         {{"VARNOSET_SERVER_ASSISTANT_STAND_IN", "0"},
          {"VARNOSET_SERVER_CHAT_TOKEN_MS", "0"},
          {"VARNOSET_SERVER_APPROVAL_SECONDS", "2"},
          {"VARNOSET_SERVER_CHAT_MAX_ROUNDS", "5"}},
         with([](ServerOptions &o) {
             // Only "0" switches this off, and another value such as "no" leaves it on. The test
             // routes work the other way round: only "1" switches them on.
             o.assistantStandIn = false;
             // Zero is allowed for the pace, though it is refused for the number of rounds.
             o.chatTokenMs = 0;
             o.approvalSeconds = 2;
             o.chatMaxRounds = 5;
         })},
        {"any other stand-in setting keeps the assistant", {},
         {{"VARNOSET_SERVER_ASSISTANT_STAND_IN", "no"}}, defaults()},
        {"the listener for releases", {"--tls-port", "0", "--tls-cert", "/c.pem", "--tls-key", "/k.pem"}, {},
         with([](ServerOptions &o) {
             // Port 0 counts as given here too, so the three options are complete.
             o.tlsPort = 0;
             o.tlsCertificate = "/c.pem";
             o.tlsKey = "/k.pem";
         })},
        {"how often releases are looked at", {}, {{"VARNOSET_SERVER_RELEASE_WATCH_SECONDS", "1"}},
         with([](ServerOptions &o) { o.releaseWatchSeconds = 1; })},
        {"empty token and limit settings keep the defaults",
         {},
         {{"VARNOSET_SERVER_ACCESS_TTL_SECONDS", ""}, {"VARNOSET_SERVER_AUTH_RATE_LIMIT", ""}},
         defaults()},
    };
    for (const OptionsCase &c : cases) {
        // Adds the row's name to each failure, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        const ParsedOptions parsed = parse(c.arguments, c.environment);
        // After a failed parse the options mean nothing, so the test ends here and shows the
        // error.
        ASSERT_EQ(parsed.outcome, ParsedOptions::Outcome::Run) << parsed.error.toStdString();
        // Fields are compared one by one so that a failure names the setting. A field added to
        // ServerOptions needs its own line here.
        EXPECT_EQ(parsed.options.host, c.expected.host);
        EXPECT_EQ(parsed.options.port, c.expected.port);
        EXPECT_EQ(parsed.options.dataDir, c.expected.dataDir);
        EXPECT_EQ(parsed.options.verbose, c.expected.verbose);
        EXPECT_EQ(parsed.options.testRoutes, c.expected.testRoutes);
        EXPECT_EQ(parsed.options.accessTtlSeconds, c.expected.accessTtlSeconds);
        EXPECT_EQ(parsed.options.authRateLimit, c.expected.authRateLimit);
        EXPECT_EQ(parsed.options.authRateWindowSeconds, c.expected.authRateWindowSeconds);
        EXPECT_EQ(parsed.options.assistantStandIn, c.expected.assistantStandIn);
        EXPECT_EQ(parsed.options.chatTokenMs, c.expected.chatTokenMs);
        EXPECT_EQ(parsed.options.approvalSeconds, c.expected.approvalSeconds);
        EXPECT_EQ(parsed.options.chatMaxRounds, c.expected.chatMaxRounds);
        EXPECT_EQ(parsed.options.tlsPort, c.expected.tlsPort);
        EXPECT_EQ(parsed.options.tlsCertificate, c.expected.tlsCertificate);
        EXPECT_EQ(parsed.options.tlsKey, c.expected.tlsKey);
        EXPECT_EQ(parsed.options.releaseWatchSeconds, c.expected.releaseWatchSeconds);
    }
}

// A bad value must stop the start with a message that says where it came from, not fall back to a
// default.
TEST(ServerOptions, BadValuesAreErrorsNamingTheirSource)
{
    // The message may be just a part of the full error, as in the row that expects only "invalid
    // port".
    struct ErrorCase {
        QStringList arguments;
        QMap<QString, QString> environment;
        QString message;
    };
    // Numbers must be read whole and be in range: "80x" fails and is not read as 80, and -1 and
    // 65536 lie just outside the ports. An empty --port is an error, although an empty
    // VARNOSET_SERVER_PORT counts as unset. The TLS options are refused unless all three are
    // given, even when the port alone is valid.
    const ErrorCase cases[] = {
        {{"--port", "abc"}, {}, "invalid port \"abc\" in --port"},
        {{"--port", "-1"}, {}, "invalid port \"-1\" in --port"},
        {{"--port", "65536"}, {}, "invalid port \"65536\" in --port"},
        {{"--port", "80x"}, {}, "invalid port \"80x\" in --port"},
        {{"--port", ""}, {}, "invalid port \"\" in --port"},
        {{"--port", "4294967297"}, {}, "invalid port"}, // would wrap to 1 as a 32-bit int
        {{}, {{"VARNOSET_SERVER_PORT", "http"}}, "invalid port \"http\" in VARNOSET_SERVER_PORT"},
        {{"--host", ""}, {}, "--host needs a host"},
        {{"--data-dir", ""}, {}, "--data-dir needs a folder"},
        {{"--port"}, {}, "Missing value after '--port'"},
        {{"--bogus"}, {}, "Unknown option 'bogus'"},
        {{"serve"}, {}, "unexpected argument \"serve\""},
        {{"--tls-port", "0"}, {}, "--tls-port, --tls-cert and --tls-key go together"},
        {{"--tls-cert", "/c.pem", "--tls-key", "/k.pem"}, {}, "--tls-port, --tls-cert and --tls-key go together"},
        {{"--tls-port", "x", "--tls-cert", "/c.pem", "--tls-key", "/k.pem"}, {}, "invalid port \"x\" in --tls-port"},
        {{"--tls-port", "0", "--tls-cert", "", "--tls-key", "/k.pem"}, {}, "--tls-cert and --tls-key need a file"},
        {{}, {{"VARNOSET_SERVER_RELEASE_WATCH_SECONDS", "0"}},
         "invalid value \"0\" in VARNOSET_SERVER_RELEASE_WATCH_SECONDS"},
        {{}, {{"VARNOSET_SERVER_ACCESS_TTL_SECONDS", "0"}},
         "invalid value \"0\" in VARNOSET_SERVER_ACCESS_TTL_SECONDS"},
        {{}, {{"VARNOSET_SERVER_ACCESS_TTL_SECONDS", "15m"}},
         "invalid value \"15m\" in VARNOSET_SERVER_ACCESS_TTL_SECONDS"},
        {{}, {{"VARNOSET_SERVER_AUTH_RATE_LIMIT", "-1"}},
         "invalid value \"-1\" in VARNOSET_SERVER_AUTH_RATE_LIMIT"},
        {{}, {{"VARNOSET_SERVER_AUTH_RATE_WINDOW_SECONDS", "x"}},
         "invalid value \"x\" in VARNOSET_SERVER_AUTH_RATE_WINDOW_SECONDS"},
        {{}, {{"VARNOSET_SERVER_CHAT_TOKEN_MS", "-5"}},
         "invalid value \"-5\" in VARNOSET_SERVER_CHAT_TOKEN_MS"},
        {{}, {{"VARNOSET_SERVER_CHAT_MAX_ROUNDS", "0"}},
         "invalid value \"0\" in VARNOSET_SERVER_CHAT_MAX_ROUNDS"},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ParsedOptions parsed = parse(c.arguments, c.environment);
        ASSERT_EQ(parsed.outcome, ParsedOptions::Outcome::Error);
        // The same kind of mistake is reported "in --port" or "in VARNOSET_SERVER_PORT", so the
        // text shows which one to correct.
        EXPECT_TRUE(parsed.error.contains(c.message)) << parsed.error.toStdString();
    }
}

TEST(ServerOptions, HelpWinsOverOtherOptions)
{
    // The last list puts --help after a valid option, so its position does not matter.
    for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"-h"},
                                         QStringList{"--port", "0", "--help"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // Help is an outcome of its own, neither Run nor Error.
        EXPECT_EQ(parse(arguments).outcome, ParsedOptions::Outcome::Help);
    }
}

} // namespace
} // namespace server_tests
