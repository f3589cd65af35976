/*
 * Builds a screen once per theme in a new window, lets it settle, saves a picture of it and checks
 * that the two pictures differ. Problems with folders or files are recorded as test failures
 * without stopping the run; a window that is not shown ends it. Fonts and style must be set up
 * with prepareApplication before the first shot.
 */
#include "tests/support/screen_shots.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace screen_shots {

QString screensDir()
{
    // A variable that is set but empty counts as not set.
    const QString fromEnv = qEnvironmentVariable("VARNOSET_SCREENS_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(VARNOSET_SCREENS_DIR) : fromEnv;
}

void prepareApplication()
{
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
}

QImage saveShot(QWidget *window, const QString &fileName)
{
    const QString dir = screensDir();
    EXPECT_TRUE(QDir().mkpath(dir)) << dir.toStdString();
    QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString path = dir + QLatin1Char('/') + fileName;
    // A name may hold a folder of its own ("editor/kinds").
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    return shot;
}

void renderInBothThemes(const QString &name, QSize size, const std::function<void(QWidget *window)> &build,
                        const std::function<void()> &settle)
{
    QImage lightShot;
    // Light has to come first: its shot is what the dark one is compared with.
    for (const auto &[themeName, theme] :
         {std::pair{"light", &theme::buildLightTheme()}, std::pair{"dark", &theme::buildDarkTheme()}}) {
        SCOPED_TRACE(themeName);
        auto window = std::make_unique<QWidget>();
        theme::applyTheme(window.get(), std::make_shared<const theme::Theme>(*theme));
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        build(window.get());
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            ADD_FAILURE() << "the window for " << name.toStdString() << " was not shown";
            return;
        }
        // The first round delivers pending layout and paint events before settle runs; the second
        // handles what settle caused, so the grab shows the final state.
        QApplication::processEvents();
        if (settle)
            settle();
        QApplication::processEvents();
        // The name "editor/kinds" gives "editor/kinds_light.png", for which saveShot creates the
        // "editor" folder.
        const QImage shot = saveShot(window.get(), QStringLiteral("%1_%2.png").arg(name, QLatin1String(themeName)));
        if (lightShot.isNull())
            lightShot = shot;
        else
            EXPECT_NE(shot, lightShot) << "the dark theme did not reach " << name.toStdString();
    }
}

} // namespace screen_shots
