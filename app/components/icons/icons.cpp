/*
 * Turns a code point into a coloured pixmap or icon. Every question about the font goes through
 * loaded(), which does the loading on its first call and keeps the result for the process.
 * pixmap() prefers the font, falls back to the SVG table, and otherwise leaves the pixmap
 * transparent, so a missing font costs glyphs but stops nothing.
 */
#include "app/components/icons/icons.h"

#include "toolkit/log/log.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <mutex>

namespace icons {

namespace {

const QString kIconFontFile = QStringLiteral("MaterialIcons-Regular.ttf");
const QString kIconFontDir =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/");
const QString kAppFamily = QStringLiteral("Satoshi");
const QStringList kAppFamilyStandIns = {QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")};

// Both fields stay at their defaults when loading fails: an empty family and an invalid raw font,
// which fontHasGlyph() reads as "no glyph".
struct LoadedFonts {
    QString family;
    QRawFont raw;
};

QString findIconFont()
{
    const QString packaged = kIconFontDir + kIconFontFile;
    if (QFile::exists(packaged))
        return packaged;
    // Gives an empty string when no data directory has the file; loaded() takes that as "not
    // found".
    const QString found = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation,
        QStringLiteral("fonts/truetype/material-design-icons-iconfont/") + kIconFontFile);
    return found;
}

LoadedFonts &loaded()
{
    static LoadedFonts fonts;
    static std::once_flag once;
    // A failed load also counts as done, so it is logged once and not tried again. The
    // substitutions come first so that the early returns below cannot skip them.
    std::call_once(once, [] {
        // "Satoshi" is not packaged: text styles ask for it by name and get the stand-in.
        QFont::insertSubstitutions(kAppFamily, kAppFamilyStandIns);
        const QString path = findIconFont();
        if (path.isEmpty()) {
            appLog(QStringLiteral("[Icons] Material Icons font not found (continuing)"));
            return;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            appLog(QStringLiteral("[Icons] Could not load ") + path + QStringLiteral(" (continuing)"));
            return;
        }
        fonts.family = families.first();
        fonts.raw = QRawFont(path, 24);
    });
    return fonts;
}

// Our own drawings on a 24 x 24 grid, for code points the packaged font lacks.
const QHash<char32_t, QByteArray> &ownDrawings()
{
    // Shapes must be opaque where they should show, since pixmap() keeps only their coverage and
    // replaces the black. An entry for a code point the font already has is never drawn.
    static const QHash<char32_t, QByteArray> table = {
        // Info in a ring: a 2 px ring, a dot and a stem.
        {glyphs::infoOutlined,
         QByteArrayLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
             "<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='2'/>"
             "<rect x='11' y='10.5' width='2' height='6.5' rx='1' fill='#000'/>"
             "<circle cx='12' cy='7.75' r='1.25' fill='#000'/></svg>")},
        // A filled triangle with rounded corners and a cut-out exclamation mark.
        {glyphs::warningRounded,
         QByteArrayLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
             "<path fill='#000' fill-rule='evenodd' d='M10.27 3.99a2 2 0 0 1 3.46 0l8.03 13.9"
             "A2 2 0 0 1 20.03 20.9H3.97a2 2 0 0 1-1.73-3l8.03-13.9zM11 9.5v4.5a1 1 0 0 0 2 0"
             "V9.5a1 1 0 0 0-2 0zm1 6.25a1.25 1.25 0 1 0 0 2.5a1.25 1.25 0 0 0 0-2.5z'/></svg>")},
    };
    return table;
}

} // namespace

void ensureFontsLoaded()
{
    (void)loaded();
}

QString materialFamily()
{
    return loaded().family;
}

QFont glyphFont(int pixelSize)
{
    QFont font(materialFamily());
    font.setPixelSize(pixelSize);
    // Keeps Qt from quietly taking a missing glyph from some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool fontHasGlyph(char32_t codePoint)
{
    const LoadedFonts &fonts = loaded();
    // Asks the font file itself, not a QFont, whose answer could involve other fonts. The 24 px
    // size of the raw font plays no part in this.
    return fonts.raw.isValid() && fonts.raw.supportsCharacter(codePoint);
}

bool hasOwnDrawing(char32_t codePoint)
{
    return ownDrawings().contains(codePoint);
}

QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor &color, qreal devicePixelRatio)
{
    // Device pixels: 24 at ratio 1.5 gives 36. The minimum of 1 avoids a null pixmap, on which a
    // painter cannot begin.
    const int side = qMax(1, qRound(pixelSize * devicePixelRatio));
    QPixmap out(side, side);
    // Set before the painter begins, so that the painter works in logical units and `box` covers
    // the whole pixmap at any ratio.
    out.setDevicePixelRatio(devicePixelRatio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, pixelSize, pixelSize);
    if (fontHasGlyph(codePoint)) {
        painter.setFont(glyphFont(pixelSize));
        painter.setPen(color);
        // fromUcs4 is needed for code points above 0xFFFF, which take two UTF-16 units: 0xF0034
        // becomes 0xDB80 0xDC34.
        painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
    } else if (const auto drawing = ownDrawings().constFind(codePoint);
               drawing != ownDrawings().constEnd()) {
        QSvgRenderer renderer(*drawing);
        renderer.render(&painter, box);
        // The drawings are black; take the colour through their coverage.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(box, color);
    }
    return out;
}

QIcon icon(char32_t codePoint, int pixelSize, const QColor &color)
{
    QIcon out;
    // Two densities of the same logical size, 24 and 48 device pixels for a size of 24, so that
    // QIcon has a sharp one for a high-density screen.
    out.addPixmap(pixmap(codePoint, pixelSize, color, 1.0));
    out.addPixmap(pixmap(codePoint, pixelSize, color, 2.0));
    return out;
}

} // namespace icons
