// The version line under the settings: nothing, not even its space, until the version has
// come; "Varnoset " and the version as given once it has; nothing stored by a footer gone
// before the answer, and a failed read only logged. Rendered in light and dark with the screen.

#include "app/features/settings/state/version_footer.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/features/settings/ui/settings_screen.h"
#include "app/shell/settings_host/settings_host.h"
#include "app/features/settings/ui/settings_version_footer.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/log/log.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <coroutine>
#include <stdexcept>
#include <utility>
#include <vector>

namespace settings_ui_test {
namespace {

using settings::PackageInfo;
using settings::SettingsVersionFooter;

class VersionFooterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        QDir().mkpath(screen_shots::screensDir() + QStringLiteral("/settings"));
    }

    // The answer waits until `release` (or fails with `failure`). Our own awaiter: awaiting
    // QTimer::timeout through QCoro binds its private-signal argument to null, which the
    // undefined-behaviour sanitizer reports.
    void holdAnswer(QString version, QString failure = {})
    {
        auto gate = std::make_shared<Gate>();
        m_gates.push_back(gate);
        c.notifier(settings::packageInfoSourceProvider).set([gate, version, failure]() -> QCoro::Task<PackageInfo> {
            Gate::Hold hold{gate.get()};
            co_await hold;
            if (!failure.isEmpty())
                throw std::runtime_error(failure.toStdString());
            co_return PackageInfo{version};
        });
    }
    // Resumes every answer held now, then lets the footer take it.
    void release()
    {
        for (const std::shared_ptr<Gate> &gate : m_gates)
            for (std::coroutine_handle<> waiting : std::exchange(gate->held, {}))
                waiting.resume();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // A footer in a column, as the settings screen places it.
    SettingsVersionFooter *showFooter()
    {
        host = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(host.get());
        auto *footer = new SettingsVersionFooter(c, host.get());
        column->addWidget(footer);
        column->addStretch(1);
        host->resize(400, 300);
        host->show();
        QApplication::processEvents();
        return footer;
    }

    struct Gate {
        struct Hold {
            Gate *gate;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { gate->held.push_back(handle); }
            void await_resume() const noexcept {}
        };
        std::vector<std::coroutine_handle<>> held;
    };

    toolkit::state::Container c;
    std::vector<std::shared_ptr<Gate>> m_gates;
    std::unique_ptr<QWidget> host;
};

TEST_F(VersionFooterTest, TakesNoSpaceUntilTheVersionComesThenShowsItAsGiven)
{
    holdAnswer(QStringLiteral("2.4.0-beta+7"));
    SettingsVersionFooter *footer = showFooter();
    EXPECT_EQ(footer->height(), 0);
    EXPECT_FALSE(footer->label()->isVisible());
    EXPECT_FALSE(footer->version());

    release();
    ASSERT_EQ(footer->version(), std::optional(QStringLiteral("2.4.0-beta+7")));
    EXPECT_EQ(footer->label()->text(), "Varnoset 2.4.0-beta+7") << "no prefix, nothing added";
    EXPECT_TRUE(footer->label()->isVisible());
    EXPECT_GE(footer->label()->y(), 24) << "24 px above the line";
    EXPECT_GT(footer->height(), 24);
}

TEST_F(VersionFooterTest, AFooterGoneOrAFailedReadStoresNothing)
{
    struct Case {
        const char *name;
        QString failure;
        bool hiddenBeforeTheAnswer;
        QString logged;
    };
    const Case cases[] = {
        {"left before the answer", {}, true, {}},
        {"the read failed", QStringLiteral("no package"), false,
         QStringLiteral("[SettingsVersionFooter] Package info load failed: no package")},
    };
    for (const Case &step : cases) {
        SCOPED_TRACE(step.name);
        toolkit::log::Capture log;
        holdAnswer(QStringLiteral("1.0.0"), step.failure);
        SettingsVersionFooter *footer = showFooter();
        if (step.hiddenBeforeTheAnswer)
            host->hide();
        release();
        EXPECT_FALSE(footer->version());
        EXPECT_EQ(footer->height(), 0);
        QStringList footerLines = log.lines().filter(QStringLiteral("SettingsVersionFooter"));
        EXPECT_EQ(footerLines, step.logged.isEmpty() ? QStringList() : QStringList{step.logged});
    }
    // A footer destroyed while it waits is never written to.
    holdAnswer(QStringLiteral("1.0.0"));
    (void)showFooter();
    host.reset();
    release();
}

TEST_F(VersionFooterTest, RendersUnderTheSettingsInBothThemes)
{
    // Sections as the features add them; the footer closes the screen under them.
    settings::addSettingsBlock({settings::SettingsSlot::appearance, 20, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    return {settings::routeRow(QStringLiteral("customizeSidebarRow"), 0xF0347,
                                                               QStringLiteral("Customize sidebar"),
                                                               QStringLiteral("/settings/sidebar"))};
                                }});
    settings::addSettingsBlock({settings::SettingsSlot::helpSupport, 10, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    return {settings::routeRow(QStringLiteral("replayWelcomeRow"), 0xE523,
                                                               QStringLiteral("Replay welcome"),
                                                               QStringLiteral("/settings/welcome"))};
                                }});
    screen_shots::renderInBothThemes(QStringLiteral("settings/settings"), QSize(560, 640), [this](QWidget *window) {
        window->layout()->addWidget(new settings::SettingsScreen(c, window));
    }, [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    });
    EXPECT_FALSE(settings::installedPackageInfo().version.isEmpty())
        << "without a version named by the runner, the build's own";
}

} // namespace
} // namespace settings_ui_test
