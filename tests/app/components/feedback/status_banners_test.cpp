/*
 * Checks the offline and custom-server strips from three sides: the pure rule for showing the
 * offline one, the widgets fed by hand, and the same widgets driven by a state container. Ages are
 * measured against a fake clock pinned to a fixed local time, so the expected texts hold whenever
 * the tests run. The hand-fed tests push a set of inputs into one banners widget and read back the
 * strips it built. The container tests register a started connectivity service, then give it
 * platform answers and flush the container before looking at the strips again.
 */
#include "app/components/feedback/state/status_banner_state.h"
#include "app/components/feedback/ui/status_banner_frame.h"
#include "app/components/feedback/ui/status_banners.h"
#include "app/components/feedback/ui/warning_banner.h"
#include "app/components/theme/ui/text_label.h"

#include "app/core/api/api_config.h"
#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_indicator_state.h"
#include "app/core/sync/sync_service_units.h"

#include "toolkit/state/container.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using toolkit::time::Timestamp;

// Noon keeps the short offsets used below inside one calendar day: 12:00 minus 660 seconds is
// 11:49 on the same date.
const Timestamp kNow = Timestamp::local(2026, 3, 10, 12);

struct OfflineRuleCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char *name;
    bool connectionOffline;
    std::optional<std::int64_t> ageSeconds; // none: empty cache
    bool shown;
};

class OfflineBannerRule : public ::testing::TestWithParam<OfflineRuleCase> {};

TEST_P(OfflineBannerRule, ShowsOnlyOfflineWithNothingRecentCached)
{
    const OfflineRuleCase &c = GetParam();
    std::optional<Timestamp> last;
    // Without an age, last stays empty, which is how the rule is told of an empty cache. With one,
    // it becomes a moment before kNow, so 601 means kNow minus 601 seconds.
    if (c.ageSeconds)
        last = kNow.addSeconds(-*c.ageSeconds);
    EXPECT_EQ(feedback::offlineBannerShown(c.connectionOffline, last, kNow), c.shown);
}

// The rows close in on the limit from both sides: 600 seconds still counts as recent and 601 does
// not, so the comparison has to be strict. Both online rows expect no strip, whether the cache is
// empty or an hour old.
INSTANTIATE_TEST_SUITE_P(Cases, OfflineBannerRule,
                         ::testing::Values(OfflineRuleCase{"Online", false, std::nullopt, false},
                                           OfflineRuleCase{"OnlineWithAnOldCache", false, 3600, false},
                                           OfflineRuleCase{"OfflineEmptyCache", true, std::nullopt, true},
                                           OfflineRuleCase{"NineMinutes", true, 9 * 60, false},
                                           OfflineRuleCase{"ExactlyTenMinutesIsRecent", true, 600, false},
                                           OfflineRuleCase{"JustOverTenMinutes", true, 601, true},
                                           OfflineRuleCase{"ElevenMinutes", true, 11 * 60, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The strips read the age at the clock's time.
class StatusBannersView : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the English locale applies to the
    // strips made by later setInputs calls, not to the construction of banners.
    StatusBannersView() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~StatusBannersView() override
    {
        // The default locale and the API config are shared by the whole process, so they are put
        // back here or they would leak into tests that run later.
        QLocale::setDefault(QLocale::system());
        api::ApiConfig::resetToDefault();
    }

    // Keeps the order in which the widget lists its strips, so comparing the result checks count
    // and order as well as wording.
    QStringList texts() const
    {
        QStringList out;
        for (const feedback::WarningBanner *banner : banners.banners())
            out << banner->text();
        return out;
    }

    // Declared before banners, so the fake clock is in place when the widget is built and is still
    // there when it is destroyed.
    toolkit::time::FakeTime time{kNow};
    feedback::StatusBanners banners;
};

TEST_F(StatusBannersView, ReadsTheAgeOfTheLastSync)
{
    struct Case {
        std::optional<Timestamp> lastSynced;
        Timestamp now;
        const char *text;
    };
    const Case cases[] = {
        {kNow.addSeconds(-11 * 60), kNow, "Offline, last synced 11m ago"},
        {std::nullopt, kNow, "Offline, not synced yet"},
        // A calendar day back is a day, though only 3 hours passed.
        {Timestamp::local(2026, 3, 9, 22), Timestamp::local(2026, 3, 10, 1), "Offline, last synced 1d ago"},
    };
    for (const Case &c : cases) {
        // The clock moves before the inputs are set, because the text is worked out against the
        // clock. The widget is reused, so each round must also replace the text of the round
        // before.
        time.setNow(c.now);
        banners.setInputs({.topInset = 0, .offline = true, .lastSynced = c.lastSynced});
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.text)});
        // The accessible name leaves out the age, so it is the same in all three cases.
        EXPECT_EQ(banners.banners().front()->accessibleName(),
                  QStringLiteral("Warning: offline, showing saved data"));
    }
}

TEST_F(StatusBannersView, CustomServerFirstWithTheInsetAndTheOfflineStripRightBelow)
{
    banners.setInputs({.topInset = 28, .customServer = true, .offline = true,
                       .serverHost = QStringLiteral("tasks.example.org")});
    // The strips have usable geometry only after a layout pass, so the widget gets a size and is
    // shown before they are measured.
    banners.resize(800, banners.sizeHint().height());
    banners.show();
    const QList<feedback::WarningBanner *> strips = banners.banners();
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Custom server, tasks.example.org"),
                                    QStringLiteral("Offline, not synced yet")}));
    EXPECT_EQ(strips[0]->accessibleName(),
              QStringLiteral("Warning: connected to non-default server tasks.example.org"));
    EXPECT_EQ(strips[0]->icon(), feedback::kCustomServerGlyph);
    EXPECT_EQ(strips[1]->icon(), feedback::kOfflineGlyph);
    // Only the topmost strip takes the inset; giving it to both would push the second one down by
    // another 28.
    EXPECT_EQ(strips[0]->topInset(), 28);
    EXPECT_EQ(strips[1]->topInset(), 0);
    EXPECT_LT(strips[0]->geometry().top(), strips[1]->geometry().top());
    // QRect::bottom() is top + height - 1, so adding one gives the first row below the strip.
    // Equality means neither a gap nor an overlap.
    EXPECT_EQ(strips[0]->geometry().bottom() + 1, strips[1]->geometry().top());
    EXPECT_TRUE(strips[0]->isFullWidth() && strips[1]->isFullWidth());
    EXPECT_EQ(strips[0]->width(), 800);

    // Alone, the offline strip takes the inset.
    banners.setInputs({.topInset = 28, .offline = true});
    // The offline strip is now the first one, so the inset has to pass to it. The ASSERT stops the
    // test before front() could be called on an empty list.
    ASSERT_EQ(banners.banners().size(), 1);
    EXPECT_EQ(banners.banners().front()->topInset(), 28);

    // An inset alone is no reason to show anything: with no strips the whole widget hides.
    banners.setInputs({.topInset = 28});
    EXPECT_TRUE(banners.banners().isEmpty());
    EXPECT_TRUE(banners.isHidden());
}

TEST_F(StatusBannersView, TheHostDefaultsToTheConfiguredServersLabel)
{
    api::ApiConfig::setBaseUrl(QStringLiteral("https://self.hosted.example:8443"));
    // serverHost is left out, so the label comes from the base URL set above. The scheme is
    // dropped and the port 8443 is kept.
    banners.setInputs({.customServer = true});
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Custom server, self.hosted.example:8443")});
}

TEST(WarningBanner, FullWidthCentresItsRowInlineStartsAtTheEdgeAndTextStopsAtTwoLines)
{
    const QString words = QStringLiteral("Offline, last synced 3h ago");
    feedback::WarningBanner full({feedback::kOfflineGlyph, words, QStringLiteral("label"), 12});
    // The final false picks the inline form. Both banners get the same inset of 12, so the
    // differences below come from the form alone.
    feedback::WarningBanner inlined({feedback::kOfflineGlyph, words, QStringLiteral("label"), 12, nullptr, false});
    for (feedback::WarningBanner *banner : {&full, &inlined}) {
        banner->resize(600, banner->sizeHint().height());
        banner->show();
        QApplication::processEvents();
    }
    const auto *fullText = full.findChild<theme::TextLabel *>(QStringLiteral("warningBannerText"));
    const auto *inlineText = inlined.findChild<theme::TextLabel *>(QStringLiteral("warningBannerText"));
    // The icon to the left pushes the text's centre right of the row's middle at 600 / 2 = 300,
    // and the 10 allows for that. With the tolerance of 12, a centre from 298 to 322 passes.
    EXPECT_NEAR(fullText->geometry().center().x() - 10, 300, 12) << "icon and text centred together";
    EXPECT_LT(inlineText->geometry().left(), 60);
    EXPECT_EQ(inlined.topInset(), 0) << "the inset is for the full-width form only";
    EXPECT_EQ(full.topInset(), 12);
    // The full-width form carries the inset inside its own height, so it is at least 12 taller.
    EXPECT_GE(full.height(), inlined.height() + 12);

    QString longWords;
    for (int i = 0; i < 40; ++i)
        longWords += QStringLiteral("Offline, showing saved data. ");
    feedback::WarningBanner crowded({feedback::kOfflineGlyph, longWords, QStringLiteral("label")});
    // heightForWidth may return a value that is not positive when a widget has no such height, so
    // 80 stands by as a usable one.
    crowded.resize(300, crowded.heightForWidth(300) > 0 ? crowded.heightForWidth(300) : 80);
    crowded.show();
    QApplication::processEvents();
    const auto *text = crowded.findChild<theme::TextLabel *>(QStringLiteral("warningBannerText"));
    EXPECT_EQ(text->maxLines(), 2);
    EXPECT_TRUE(text->isElided());
    // At a width of 100000 the whole text fits on one line, so that call yields the height of a
    // single line to double.
    EXPECT_LE(text->heightForWidth(text->width()), 2 * text->heightForWidth(100000)) << "two lines at most";
}

// ---- the unit ----------------------------------------------------------------------------

class WifiSource final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{QStringLiteral("wifi")}; }
    // Drops the callback, so after the first wifi answer the status changes only through
    // applyPlatformAnswer.
    void onChange(OnChange) override {}
};

TEST(StatusBannersFollow, LooksAgainEvery30SecondsWhileOfflineAndStopsWhenOnline)
{
    toolkit::time::FakeTime time{kNow};
    toolkit::state::Container container;
    auto service = std::make_shared<core::sync::ConnectivityService>(std::make_unique<WifiSource>());
    service->start();
    container.notifier(core::sync::connectivityServiceProvider).set(service);

    feedback::StatusBanners banners;
    banners.followStatus(container);
    EXPECT_TRUE(banners.banners().isEmpty());

    service->applyPlatformAnswer({QStringLiteral("none")});
    container.flush();
    // No cache in this window: nothing recent is known.
    ASSERT_EQ(banners.banners().size(), 1);
    EXPECT_EQ(banners.banners().front()->text(), QStringLiteral("Offline, not synced yet"));
    // Read before the clock moves, so the difference below measures one period: 30 seconds are
    // 30'000'000 microseconds.
    const Timestamp firstLook = container.read(feedback::statusBannersStateProvider).checkedAt;
    time.advance(30s);
    container.flush();
    EXPECT_EQ(firstLook.microsecondsUntil(container.read(feedback::statusBannersStateProvider).checkedAt),
              30'000'000);
    EXPECT_TRUE(container.notifier(core::sync::offlineIndicatorProvider).isTicking());

    // Any real connection will do: the service started on wifi and comes back on ethernet. The
    // timer must stop with the strip, or it would go on ticking while online.
    service->applyPlatformAnswer({QStringLiteral("ethernet")});
    container.flush();
    EXPECT_TRUE(banners.banners().isEmpty());
    EXPECT_FALSE(container.notifier(core::sync::offlineIndicatorProvider).isTicking());
}

TEST(StatusBannerFrame, TheBannerStandsAboveTheContentAndTakesTheTopInset)
{
    toolkit::time::FakeTime time{kNow};
    toolkit::state::Container container;
    auto service = std::make_shared<core::sync::ConnectivityService>(std::make_unique<WifiSource>());
    service->start();
    container.notifier(core::sync::connectivityServiceProvider).set(service);

    auto *content = new QWidget;
    feedback::StatusBannerFrame frame(container, content);
    frame.setTopInset(20);
    frame.resize(800, 600);
    frame.show();
    QApplication::processEvents();
    EXPECT_TRUE(frame.banners()->isHidden());
    EXPECT_EQ(frame.contentTopInset(), 20) << "no banner: the content keeps the window's inset";
    // Hidden banners take no room, so the content fills the frame from y = 0 and deals with the
    // inset itself.
    EXPECT_EQ(content->geometry(), QRect(0, 0, 800, 600));

    // Offline with an empty cache: stale, so the banner shows and the content gives up the inset.
    service->applyPlatformAnswer({QStringLiteral("none")});
    container.flush();
    QApplication::processEvents();
    ASSERT_FALSE(frame.banners()->isHidden());
    ASSERT_EQ(frame.banners()->banners().size(), 1);
    EXPECT_EQ(frame.banners()->banners().front()->topInset(), 20);
    EXPECT_EQ(frame.contentTopInset(), 0);
    // The inset of 20 is now part of the banner's height. If the content kept it as well, the
    // space would be left twice.
    EXPECT_EQ(content->y(), frame.banners()->height());

    service->applyPlatformAnswer({QStringLiteral("ethernet")});
    container.flush();
    QApplication::processEvents();
    EXPECT_TRUE(frame.banners()->isHidden());
    EXPECT_EQ(frame.contentTopInset(), 20);
}

} // namespace
