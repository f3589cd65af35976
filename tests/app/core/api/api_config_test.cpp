#include "app/core/api/api_config.h"
#include "toolkit/prefs/preference_store.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct NormalizeCase {
    const char *input;
    const char *expected;
};

class NormalizeBaseUrlTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeBaseUrlTest, Normalizes)
{
    EXPECT_EQ(api::normalizeBaseUrl(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeBaseUrlTest,
    ::testing::Values(
        NormalizeCase{"  HTTPS://API.Example.COM:443/v1//  ", "https://api.example.com/v1"},
        NormalizeCase{"http://example.com:80/", "http://example.com"},
        NormalizeCase{"http://example.com:8080/api", "http://example.com:8080/api"},
        NormalizeCase{"https://example.com:80", "https://example.com:80"},
        NormalizeCase{"http://[::1]:8787/", "http://[::1]:8787"},
        NormalizeCase{"https://user:secret@example.com/x?y=1#z", "https://example.com/x"},
        NormalizeCase{" example.com/api// ", "example.com/api"},
        NormalizeCase{"", ""}));

TEST(ServerScopeKeyTest, SameServerSpelledDifferentlyGivesOneKey)
{
    const QString key = api::serverScopeKey(QStringLiteral("https://api.example.com"));
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key, key.toLower());
    for (const char *variant : {"https://API.example.com", "https://api.example.com/",
                                "https://api.example.com:443", " https://api.example.com// "})
        EXPECT_EQ(api::serverScopeKey(QString::fromUtf8(variant)), key) << variant;
    EXPECT_NE(api::serverScopeKey(QStringLiteral("https://api.example.com:8443")), key);
    EXPECT_NE(api::serverScopeKey(QStringLiteral("http://api.example.com")), key);
}

TEST(ServerScopeKeyTest, IsTheHeadOfTheSha256OfTheNormalisedUrl)
{
    // sha256("http://127.0.0.1:8787")
    const QByteArray digest = QCryptographicHash::hash("http://127.0.0.1:8787",
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(32);
    EXPECT_EQ(api::serverScopeKey(QStringLiteral("HTTP://127.0.0.1:8787/")),
              QString::fromLatin1(digest));
}

TEST(ApiConfigTest, OverrideWinsOverDefaultUntilReset)
{
    api::ApiConfig::setBaseUrl(QStringLiteral("http://10.0.0.5:9000"));
    EXPECT_EQ(api::ApiConfig::baseUrl(), QStringLiteral("http://10.0.0.5:9000"));
    api::ApiConfig::resetToDefault();
    EXPECT_EQ(api::ApiConfig::baseUrl(), api::ApiConfig::defaultBaseUrl());
}

TEST(ApiConfigTest, InitializeAdoptsOnlyANonEmptyServerUrl)
{
    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore preferences(dir.filePath(QStringLiteral("prefs.json")));
    api::ApiConfig::resetToDefault();

    preferences.setString(QStringLiteral("server_url"), QString());
    api::ApiConfig::initialize(preferences);
    EXPECT_EQ(api::ApiConfig::baseUrl(), api::ApiConfig::defaultBaseUrl());

    preferences.setString(QStringLiteral("server_url"), QStringLiteral("https://self.hosted"));
    api::ApiConfig::initialize(preferences);
    EXPECT_EQ(api::ApiConfig::baseUrl(), QStringLiteral("https://self.hosted"));
    api::ApiConfig::resetToDefault();
}

struct ServerLabelCase {
    const char *configured; // none: the default
    bool custom;
    const char *label;
};

class CustomServerTest : public ::testing::TestWithParam<ServerLabelCase> {
protected:
    void TearDown() override { api::ApiConfig::resetToDefault(); }
};

TEST_P(CustomServerTest, ComparesWithTheDefaultAndNamesTheHost)
{
    const ServerLabelCase &c = GetParam();
    if (c.configured)
        api::ApiConfig::setBaseUrl(QString::fromUtf8(c.configured));
    EXPECT_EQ(api::isCustomServer(), c.custom);
    const QUrl fallback(api::ApiConfig::defaultBaseUrl());
    const QString label = c.label ? QString::fromUtf8(c.label)
                          : fallback.port() >= 0
                              ? fallback.host() + QLatin1Char(':') + QString::number(fallback.port())
                              : fallback.host();
    EXPECT_EQ(api::serverHostLabel(), label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomServerTest,
    ::testing::Values(ServerLabelCase{nullptr, false, nullptr},
                      ServerLabelCase{"https://tasks.example.org:8443/api", true, "tasks.example.org:8443"},
                      // The scheme's own port names nothing.
                      ServerLabelCase{"https://Tasks.Example.org:443/", true, "tasks.example.org"},
                      ServerLabelCase{"http://[::1]:9000", true, "[::1]:9000"},
                      // Without a scheme QUrl reads no host: the whole text is shown.
                      ServerLabelCase{"self-hosted/api", true, "self-hosted/api"}));

TEST(ApiConfigTest, TheDefaultSpelledDifferentlyIsNotCustom)
{
    api::ApiConfig::setBaseUrl(api::ApiConfig::defaultBaseUrl().toUpper() + QStringLiteral("/"));
    EXPECT_FALSE(api::isCustomServer());
    api::ApiConfig::resetToDefault();
}

TEST(ApiConfigTest, UserAgentNamesToolkitAndPlatform)
{
    EXPECT_EQ(api::userAgent(), QStringLiteral("Varnoset/1.0 (Qt; linux)"));
}

} // namespace
