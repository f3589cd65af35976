// The fatal-start page follows the desktop's own colours (it is shown when the theme may be
// what failed); rendered under a light and a dark desktop palette for people to look at.

#include "app/boot/fatal_start_page.h"
#include "tests/support/screen_shots.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1f, 0x20, 0x23));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xea));
    palette.setColor(QPalette::Base, QColor(0x1f, 0x20, 0x23));
    palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xea));
    return palette;
}

TEST(FatalPageRender, InTheDesktopsLightAndDarkColours)
{
    const QString dir = screen_shots::screensDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QPalette before = QApplication::palette();
    QImage light;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto &[name, palette] : {std::pair{"light", fusion->standardPalette()},
                                        std::pair{"dark", darkPalette()}}) {
        QApplication::setPalette(palette);
        boot::FatalStartPage page;
        page.resize(640, 400);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const QImage shot = page.grab().toImage();
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/boot_fatal_page_%1.png").arg(QLatin1String(name))));
        if (light.isNull())
            light = shot;
        else
            EXPECT_NE(shot, light);
    }
    QApplication::setPalette(before);
}

} // namespace
