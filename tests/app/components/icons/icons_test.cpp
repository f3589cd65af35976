#include "app/components/icons/icons.h"

#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Coverage {
    int painted = 0;
    bool allInColour = true;
};

Coverage coverageOf(const QPixmap &pixmap, const QColor &colour)
{
    Coverage c;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) < 200)
                continue;
            ++c.painted;
            const QColor seen = QColor::fromRgb(px);
            if (qAbs(seen.red() - colour.red()) > 8 || qAbs(seen.green() - colour.green()) > 8
                || qAbs(seen.blue() - colour.blue()) > 8)
                c.allInColour = false;
        }
    return c;
}

TEST(Icons, FontGlyphsAndOwnDrawingsBothRenderInTheGivenColour)
{
    struct Case {
        const char *name;
        char32_t codePoint;
        bool fromFont;
    };
    const Case cases[] = {
        {"sync (font)", icons::glyphs::sync, true},
        {"outlined check (font)", icons::glyphs::checkCircleOutlined, true},
        {"outlined info (own table)", icons::glyphs::infoOutlined, false},
        {"rounded warning (own table)", icons::glyphs::warningRounded, false},
    };
    ASSERT_FALSE(icons::materialFamily().isEmpty());
    const QColor colour(0x20, 0x80, 0x40);
    for (const Case &c : cases) {
        EXPECT_EQ(icons::fontHasGlyph(c.codePoint), c.fromFont) << c.name;
        EXPECT_EQ(icons::hasOwnDrawing(c.codePoint), !c.fromFont) << c.name;
        const QPixmap pixmap = icons::pixmap(c.codePoint, 20, colour, 2.0);
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(20, 20)) << c.name;
        const Coverage coverage = coverageOf(pixmap, colour);
        EXPECT_GT(coverage.painted, 20) << c.name;
        EXPECT_TRUE(coverage.allInColour) << c.name;
        EXPECT_FALSE(icons::icon(c.codePoint, 20, colour).isNull()) << c.name;
    }
}

TEST(Icons, UnknownCodePointGivesAnEmptyPixmapOfTheAskedSize)
{
    const QPixmap pixmap = icons::pixmap(U'A', 16, Qt::black);
    EXPECT_EQ(pixmap.size(), QSize(16, 16));
    EXPECT_EQ(coverageOf(pixmap, Qt::black).painted, 0);
}

TEST(Icons, TheAppFamilyResolvesToAnInstalledStandIn)
{
    icons::ensureFontsLoaded();
    QFont font(QStringLiteral("Satoshi"));
    font.setPixelSize(14);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Inter"));
}

} // namespace
