#include "app/components/icons/ui/icons.h"

#include "app/components/icons/state/glyph_names.h"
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

struct LoadedFonts {
    QString family;
    QRawFont raw;
};

QString findIconFont()
{
    const QString packaged = kIconFontDir + kIconFontFile;
    if (QFile::exists(packaged))
        return packaged;
    const QString found = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation,
        QStringLiteral("fonts/truetype/material-design-icons-iconfont/") + kIconFontFile);
    return found;
}

LoadedFonts &loaded()
{
    static LoadedFonts fonts;
    static std::once_flag once;
    std::call_once(once, [] {
        // "Satoshi" is not packaged: text styles ask for it by name and get the stand-in.
        QFont::insertSubstitutions(kAppFamily, kAppFamilyStandIns);
        const QString path = findIconFont();
        if (path.isEmpty()) {
            appLog(QStringLiteral("[Icons] Material Icons font not found (continuing)"));
            return;
        }
        // The system's fonts first: a family registered later wins, so the icons come from this
        // file and not from a packaged copy of the same family (WOFF2 is inflated at each load).
        // Any text of the first frame would read the system's fonts anyway.
        (void)QFontDatabase::families();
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

struct FontCode {
    const char *name;
    char32_t codePoint;
};

// The installed font's own numbering, read from its name list when the build was configured.
constexpr FontCode kFontCodes[] = {
#include "material_font_codes.inc"
    {nullptr, 0},
};

const QHash<QString, char32_t> &fontCodes()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> out;
        for (const FontCode &code : kFontCodes)
            if (code.name)
                out.insert(QString::fromLatin1(code.name), code.codePoint);
        return out;
    }();
    return table;
}

// Our own drawings on a 24 x 24 grid, for the styles of icons the installed font lacks.
const QHash<QString, QByteArray> &ownDrawings()
{
    static const QHash<QString, QByteArray> table = {
        // Info in a ring: a 2 px ring, a dot and a stem.
        {QStringLiteral("info_outlined"),
         QByteArrayLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
             "<circle cx='12' cy='12' r='9' fill='none' stroke='#000' stroke-width='2'/>"
             "<rect x='11' y='10.5' width='2' height='6.5' rx='1' fill='#000'/>"
             "<circle cx='12' cy='7.75' r='1.25' fill='#000'/></svg>")},
        // A filled triangle with rounded corners and a cut-out exclamation mark.
        {QStringLiteral("warning_rounded"),
         QByteArrayLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
             "<path fill='#000' fill-rule='evenodd' d='M10.27 3.99a2 2 0 0 1 3.46 0l8.03 13.9"
             "A2 2 0 0 1 20.03 20.9H3.97a2 2 0 0 1-1.73-3l8.03-13.9zM11 9.5v4.5a1 1 0 0 0 2 0"
             "V9.5a1 1 0 0 0-2 0zm1 6.25a1.25 1.25 0 1 0 0 2.5a1.25 1.25 0 0 0 0-2.5z'/></svg>")},
        // A window with its side panel, and a chevron that opens or closes it.
        {QStringLiteral("left_panel_open"),
         QByteArrayLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
             "<rect x='3' y='4' width='18' height='16' rx='2.5' fill='none' stroke='#000' stroke-width='2'/>"
             "<path d='M9 4v16' stroke='#000' stroke-width='2'/>"
             "<path d='M13.5 9l3 3l-3 3' fill='none' stroke='#000' stroke-width='2' "
             "stroke-linecap='round' stroke-linejoin='round'/></svg>")},
        {QStringLiteral("left_panel_close"),
         QByteArrayLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
             "<rect x='3' y='4' width='18' height='16' rx='2.5' fill='none' stroke='#000' stroke-width='2'/>"
             "<path d='M9 4v16' stroke='#000' stroke-width='2'/>"
             "<path d='M16.5 9l-3 3l3 3' fill='none' stroke='#000' stroke-width='2' "
             "stroke-linecap='round' stroke-linejoin='round'/></svg>")},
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

char32_t fontCodePoint(const QString &name)
{
    return fontCodes().value(name, 0);
}

bool hasOwnDrawing(const QString &name)
{
    return ownDrawings().contains(name);
}

bool canDraw(char32_t codePoint)
{
    const QString name = iconName(codePoint);
    if (name.isEmpty())
        return false;
    if (hasOwnDrawing(name))
        return true;
    const char32_t code = fontCodePoint(name);
    const LoadedFonts &fonts = loaded();
    return code != 0 && fonts.raw.isValid() && fonts.raw.supportsCharacter(code);
}

QPixmap namedPixmap(const QString &name, int pixelSize, const QColor &color, qreal devicePixelRatio)
{
    const int side = qMax(1, qRound(pixelSize * devicePixelRatio));
    QPixmap out(side, side);
    out.setDevicePixelRatio(devicePixelRatio);
    out.fill(Qt::transparent);
    if (name.isEmpty())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, pixelSize, pixelSize);
    if (const auto drawing = ownDrawings().constFind(name); drawing != ownDrawings().constEnd()) {
        QSvgRenderer renderer(*drawing);
        renderer.render(&painter, box);
        // The drawings are black; take the colour through their coverage.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(box, color);
        return out;
    }
    const QString family = materialFamily();
    if (family.isEmpty())
        return out;
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    painter.setFont(font);
    painter.setPen(color);
    const char32_t code = fontCodePoint(name);
    if (code != 0) {
        painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&code, 1));
    } else if (fontCodes().isEmpty()) {
        // Built without the name list: the font's ligatures still turn a name into its glyph.
        painter.drawText(box, Qt::AlignCenter, name);
    }
    return out;
}

QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor &color, qreal devicePixelRatio)
{
    return namedPixmap(iconName(codePoint), pixelSize, color, devicePixelRatio);
}

QIcon icon(char32_t codePoint, int pixelSize, const QColor &color)
{
    QIcon out;
    out.addPixmap(pixmap(codePoint, pixelSize, color, 1.0));
    out.addPixmap(pixmap(codePoint, pixelSize, color, 2.0));
    return out;
}

} // namespace icons
