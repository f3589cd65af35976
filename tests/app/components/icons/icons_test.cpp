/*
 * Draws icons into images and compares pixels, because a wrong glyph or colour shows only in the
 * result. The helpers render a glyph through the icon code or straight from the font, then count
 * painted or differing pixels. The fixture loads the fonts before each of its tests, as every
 * rendering depends on them. Tests on stored icon choices follow, checking how saved text becomes
 * a code point and that each selectable icon can be drawn.
 */
#include "app/components/icons/state/glyph_names.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/icons/state/selectable_icons.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// With nothing painted, `allInColour` stays true, so it means something only together with a check
// on `painted`.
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
            // Soft edge pixels are left out, so only nearly solid ones count. Their colour may be
            // off by up to 8 per channel.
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

// What the installed font shows for a text, drawn the way the icons are drawn.
QImage fontRendering(const QString &text, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(icons::materialFamily());
    font.setPixelSize(side);
    // Without merging, Qt does not fetch missing characters from another font, so the picture
    // shows what this font itself has.
    font.setStyleStrategy(QFont::NoFontMerging);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
    return image;
}

QImage glyphRendering(char32_t codePoint, int side)
{
    // Converted to the same format as `fontRendering`, so that the two can be compared pixel by
    // pixel.
    return icons::pixmap(codePoint, side, Qt::black).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels whose coverage differs clearly between two renderings of the same size.
int differingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 96)
                ++differing;
    return differing;
}

int paintedPixels(const QImage &image)
{
    int painted = 0;
    // A pixel counts as painted from an alpha of 128, about half covered.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) >= 128 ? 1 : 0;
    return painted;
}

QString hex(char32_t codePoint)
{
    // Labels a failure with number and name: 0xE51F gives "0xe51f " followed by the icon's name.
    return QStringLiteral("0x%1 ").arg(uint(codePoint), 0, 16) + icons::iconName(codePoint);
}

class Icons : public ::testing::Test {
protected:
    void SetUp() override
    {
        icons::ensureFontsLoaded();
        // A fatal failure in `SetUp` keeps the test body from running, so no test compares
        // renderings without the icon font.
        ASSERT_FALSE(icons::materialFamily().isEmpty());
    }
};

// The installed font numbers its glyphs its own way: drawing one of our code points as it is
// shows some other icon, so every entry must be drawn by its name.
TEST_F(Icons, EveryNamedCodePointDrawsItsOwnIconNotTheFontsGlyphAtThatNumber)
{
    const QList<char32_t> all = icons::namedCodePoints();
    ASSERT_GT(all.size(), 200);
    int numberingsDiffer = 0;
    for (const char32_t codePoint : all) {
        const QString name = icons::iconName(codePoint);
        SCOPED_TRACE(hex(codePoint).toStdString());
        ASSERT_TRUE(icons::canDraw(codePoint));
        const QImage drawn = glyphRendering(codePoint, 24);
        EXPECT_GT(paintedPixels(drawn), 8);
        // Where the font has this icon at the same number, both renderings would be equal and
        // there is nothing to tell apart. Icons with their own drawing are always compared.
        if (!icons::hasOwnDrawing(name) && icons::fontCodePoint(name) == codePoint)
            continue;
        ++numberingsDiffer;
        // `fromUcs4` also copes with code points above 0xFFFF, which take two UTF-16 units in a
        // `QString`.
        const QImage raw = fontRendering(QString::fromUcs4(&codePoint, 1), 24);
        EXPECT_GT(differingPixels(drawn, raw), 10);
    }
    // Guards the skip above: were nearly every entry skipped, the loop would pass without having
    // compared anything.
    EXPECT_GT(numberingsDiffer, 200);
}

TEST_F(Icons, KnownGlyphsMatchTheFontsLigatureForTheirName)
{
    struct Case {
        char32_t codePoint;
        const char *ligature;
    };
    const Case cases[] = {
        {icons::glyphs::search, "search"},
        {icons::glyphs::close, "close"},
        {icons::glyphs::checkCircleOutlined, "check_circle_outline"},
        {icons::glyphs::errorOutlined, "error_outline"},
        {icons::glyphs::deleteOutlined, "delete_outline"},
        {icons::glyphs::cloudOff, "cloud_off"},
        {icons::glyphs::folder, "folder"},
        {icons::glyphs::sync, "sync"},
        {0xE51F, "repeat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ligature);
        // The font turns the whole word into a single glyph, which gives a reference that does not
        // depend on any code point.
        const QImage ligature = fontRendering(QString::fromLatin1(c.ligature), 24);
        ASSERT_GT(paintedPixels(ligature), 8) << "the font shapes no ligature";
        // Up to 4 clearly different pixels are allowed, for small differences between the two ways
        // of drawing.
        EXPECT_LE(differingPixels(glyphRendering(c.codePoint, 24), ligature), 4);
    }
}

TEST_F(Icons, FontGlyphsAndOwnDrawingsBothRenderInTheGivenColour)
{
    struct Case {
        const char *name;
        char32_t codePoint;
        bool ownDrawing;
    };
    const Case cases[] = {
        {"sync (font)", icons::glyphs::sync, false},
        {"outlined check (font)", icons::glyphs::checkCircleOutlined, false},
        {"outlined info (own drawing)", icons::glyphs::infoOutlined, true},
        {"rounded warning (own drawing)", icons::glyphs::warningRounded, true},
    };
    const QColor colour(0x20, 0x80, 0x40);
    for (const Case &c : cases) {
        EXPECT_EQ(icons::hasOwnDrawing(icons::iconName(c.codePoint)), c.ownDrawing) << c.name;
        // At a ratio of 2.0 the pixmap holds 40 x 40 device pixels, while its device-independent
        // size must remain 20 x 20.
        const QPixmap pixmap = icons::pixmap(c.codePoint, 20, colour, 2.0);
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(20, 20)) << c.name;
        const Coverage coverage = coverageOf(pixmap, colour);
        EXPECT_GT(coverage.painted, 20) << c.name;
        EXPECT_TRUE(coverage.allInColour) << c.name;
        EXPECT_FALSE(icons::icon(c.codePoint, 20, colour).isNull()) << c.name;
    }
}

TEST_F(Icons, UnnamedCodePointsAndUnknownNamesGiveAnEmptyPixmapOfTheAskedSize)
{
    // A letter has no icon name, so it must give a blank pixmap of the requested size and not a
    // drawn "A".
    const QPixmap unnamed = icons::pixmap(U'A', 16, Qt::black);
    EXPECT_EQ(unnamed.size(), QSize(16, 16));
    EXPECT_EQ(coverageOf(unnamed, Qt::black).painted, 0);
    EXPECT_FALSE(icons::canDraw(U'A'));
    // Not a ligature either: an unknown name must not be drawn as letters.
    const QPixmap unknown = icons::namedPixmap(QStringLiteral("no_such_icon"), 16, Qt::black);
    EXPECT_EQ(coverageOf(unknown, Qt::black).painted, 0);
}

TEST_F(Icons, TheAppFamilyResolvesToAnInstalledStandIn)
{
    QFont font(QStringLiteral("Satoshi"));
    font.setPixelSize(14);
    // `QFontInfo` reports the family that Qt really picked, whereas `QFont::family` would just
    // repeat the one asked for.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Inter"));
}

TEST(SelectableIcons, StoredTextReadsAsCurrentOrOlderCodePointElseTheDefault)
{
    // The fallback differs from the folder icon, so a result that came from the fallback cannot be
    // mistaken for a folder that was read.
    constexpr char32_t business = 0xEF0B;
    struct Case {
        const char *name;
        std::optional<QString> stored;
        char32_t fallback;
        char32_t expected;
    };
    // The stored text must be a whole decimal number that is known. 61585 is 0xF091, yet the text
    // "0xF091" is refused and gives the fallback, as does "61585x". 984763 lies above 0xFFFF, so
    // the value has to be read as more than 16 bits.
    const Case cases[] = {
        {"current folder", QStringLiteral("61585"), business, icons::glyphs::folder},
        {"older folder", QStringLiteral("58055"), business, icons::glyphs::folder},
        {"current work", QStringLiteral("59124"), business, 0xE6F4},
        {"older dining above the basic plane", QStringLiteral("984763"), business, 0xF316},
        {"same current and older", QStringLiteral("57948"), business, 0xE25C},
        {"absent", std::nullopt, business, business},
        {"empty", QString(), business, business},
        {"not a number", QStringLiteral("folder"), business, business},
        {"number with trailing letters", QStringLiteral("61585x"), business, business},
        {"hexadecimal is not read", QStringLiteral("0xF091"), business, business},
        {"unknown number", QStringLiteral("12345"), business, business},
        {"negative", QStringLiteral("-61585"), business, business},
    };
    for (const Case &c : cases)
        EXPECT_EQ(icons::iconForCodePoint(c.stored, c.fallback), c.expected) << c.name;
    // Called without a fallback, the function falls back to the folder icon.
    EXPECT_EQ(icons::iconForCodePoint(QStringLiteral("nope")), icons::glyphs::folder);
    // The plain lookup has no fallback and reports an absent value as `nullopt`.
    EXPECT_EQ(icons::lookupIconCodePoint(std::nullopt), std::nullopt);
}

TEST(SelectableIcons, TwentyFiveDistinctIconsThatAllDraw)
{
    // These tests do not use the fixture, so the fonts are loaded here before `canDraw` is asked.
    icons::ensureFontsLoaded();
    const QList<icons::SelectableIcon> &all = icons::selectableIcons();
    ASSERT_EQ(all.size(), 25);
    QSet<char32_t> seen;
    for (const icons::SelectableIcon &icon : all) {
        seen.insert(icon.codePoint);
        EXPECT_TRUE(icons::canDraw(icon.codePoint)) << icon.name.toStdString();
        // An icon saved under its older number must be found under its current one.
        EXPECT_EQ(icons::lookupIconCodePoint(icon.olderCodePoint), icon.codePoint) << icon.name.toStdString();
    }
    // A set drops duplicates, so 25 entries out of 25 icons means that no code point occurs twice.
    EXPECT_EQ(seen.size(), 25);
}

} // namespace
