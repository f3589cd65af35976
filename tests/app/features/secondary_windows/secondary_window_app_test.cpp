// The secondary window's root view: it follows the window's theme mode and builds its content
// anew when the mode changes; its scratch-pad screen rendered light and dark for people to look at.

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/secondary_windows/ui/secondary_window_app.h"

#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/desktop/color_scheme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using secondary_windows::SecondaryWindowApp;
using secondary_windows::WindowArguments;
using theme::ThemeMode;

// A desktop that says nothing of its scheme.
class SilentScheme final : public toolkit::desktop::ColorSchemeSource {
public:
    // No value means "unknown", which is a different answer from false, "prefers light". The tests
    // set the mode themselves, so the scheme of the machine they run on plays no part.
    std::optional<bool> prefersDark() override { return std::nullopt; }
    toolkit::async::Stream<std::optional<bool>> changes() override { return m_changes.stream(); }

private:
    // Nothing is ever added to this controller, so the stream handed out by changes() stays
    // silent.
    toolkit::async::StreamController<std::optional<bool>> m_changes;
};

WindowArguments scratchPadOnTop()
{
    WindowArguments arguments;
    arguments.alwaysOnTop = true;
    return arguments;
}

class SecondaryWindowAppTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so fonts and style are in
    // place before a window is built.
    static void SetUpTestSuite()
    {
        icons::ensureFontsLoaded();
        theme::installThemeStyle();
    }
    SecondaryWindowAppTest()
    {
        container.overrideValue(theme::colorSchemeSourceProvider,
                                std::shared_ptr<toolkit::desktop::ColorSchemeSource>(
                                    std::make_shared<SilentScheme>()));
    }

    // GoogleTest makes a new fixture object for each test, so a mode set in one does not carry
    // over. As a fixture member it also outlives the windows that the test bodies build on it.
    toolkit::state::Container container;
};

TEST_F(SecondaryWindowAppTest, ATheModeChangeBuildsTheContentAnewInTheOtherTheme)
{
    container.notifier(theme::themeModeProvider).set(ThemeMode::light);
    SecondaryWindowApp app(container, scratchPadOnTop(), {});
    // A QPointer turns null when its widget is destroyed, so the old content can be checked later
    // without touching freed memory.
    QPointer<QWidget> first = app.content();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(theme::appColorsOf(first), theme::AppColors::light());

    container.notifier(theme::themeModeProvider).set(ThemeMode::dark);
    // No event loop turn lies between the mode change and this check, so the old content has to be
    // deleted at once; a deleteLater() would still leave the pointer set here.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(app.content(), nullptr);
    EXPECT_EQ(theme::appColorsOf(app.content()), theme::AppColors::dark());

    // The same mode again builds nothing.
    QPointer<QWidget> second = app.content();
    container.notifier(theme::themeModeProvider).set(ThemeMode::dark);
    // Had the content been rebuilt, second would be null and the new content would not. A raw
    // pointer could miss that if the new widget got the old address.
    EXPECT_EQ(app.content(), second.data());
}

TEST_F(SecondaryWindowAppTest, TheChipShowsOnlyOnAWindowThatIsOnTop)
{
    // Both windows share one container, so the arguments alone account for the difference between
    // them.
    SecondaryWindowApp onTop(container, scratchPadOnTop(), {});
    SecondaryWindowApp plain(container, WindowArguments{}, {});
    const auto chip = [](const SecondaryWindowApp &app) {
        return app.content()->findChild<QWidget *>(QStringLiteral("alwaysOnTopChip"));
    };
    ASSERT_NE(chip(onTop), nullptr);
    const auto *label = chip(onTop)->findChild<QLabel *>(QStringLiteral("alwaysOnTopLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Always on top"));
    EXPECT_EQ(chip(plain), nullptr);
    const auto *title = onTop.content()->findChild<QLabel *>(QStringLiteral("scratchPadTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Scratch Pad"));
}

TEST_F(SecondaryWindowAppTest, RendersTheScratchPadWindowLightAndDark)
{
    const QString dir = screen_shots::screensDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    QImage light;
    for (const auto &[name, mode] :
         {std::pair{"light", ThemeMode::light}, std::pair{"dark", ThemeMode::dark}}) {
        SCOPED_TRACE(name);
        container.notifier(theme::themeModeProvider).set(mode);
        // The desktop behind the window's transparent corners.
        QWidget desk;
        QPalette wallpaper = desk.palette();
        wallpaper.setColor(QPalette::Window, QColor(0x7f, 0x87, 0x90));
        desk.setPalette(wallpaper);
        desk.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&desk);
        layout->setContentsMargins(16, 16, 16, 16);
        // Adding it to the layout makes it a child of desk, which deletes it at the end of each
        // pass.
        auto *app = new SecondaryWindowApp(container, scratchPadOnTop(), {});
        layout->addWidget(app);
        // The margins take 16 on each side, so a desk of 592 by 752 leaves the window 560 by 720.
        desk.resize(560 + 32, 720 + 32);
        desk.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
        testing_support::processEvents();

        const QImage shot = app->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/secondary_scratch_pad_%1.png")
                                        .arg(QLatin1String(name))));
        const QImage whole = desk.grab().toImage();
        EXPECT_TRUE(whole.save(dir + QStringLiteral("/secondary_scratch_pad_%1_on_desk.png")
                                         .arg(QLatin1String(name))));
        // The light pass comes first and finds no image, so it stores its own; the dark pass
        // compares against it, and a theme that did not switch would give equal pictures.
        if (light.isNull())
            light = shot;
        else
            EXPECT_NE(shot, light);
    }
}

} // namespace
