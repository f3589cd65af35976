// varnoset-assets: draws the tray icons (one .ico per sync state, several sizes each), the logo
// file and the two completion sounds into a folder (the project's assets/ by default). The
// outputs are committed; run it again only when the mark or the sounds change.
#include "app/components/logo/ui/logo_artwork.h"
#include "app/components/theme/state/palette.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

// stateIcon draws the logo anew at each side, so small entries are not scaled-down copies of large
// ones.
const QList<int> kIcoSides = {16, 24, 32, 48, 64, 128};

// An ICO file whose entries are 32-bit DIBs (the form every reader takes): BGRA rows bottom-up,
// then an all-clear AND mask.
QByteArray icoOf(const QList<QImage> &images)
{
    QByteArray out;
    const auto put16 = [&out](quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto put32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    // The bodies are built before the directory, because each directory entry states its body's
    // size and offset.
    QList<QByteArray> bodies;
    for (const QImage &source : images) {
        // ARGB32 pixels are native 32-bit words, which lie in memory as B, G, R, A on a
        // little-endian machine, so rows can be written unchanged.
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        QByteArray body;
        QBuffer buffer(&body);
        buffer.open(QIODevice::WriteOnly);
        const int w = image.width();
        const int h = image.height();
        // The mask has one bit per pixel, with rows padded to four bytes: a width of 48 needs 8
        // bytes, a width of 16 needs 4.
        const int maskStride = ((w + 31) / 32) * 4;
        const auto le32 = [&buffer](quint32 v) {
            const quint32 le = qToLittleEndian(v);
            buffer.write(reinterpret_cast<const char *>(&le), 4);
        };
        const auto le16 = [&buffer](quint16 v) {
            const quint16 le = qToLittleEndian(v);
            buffer.write(reinterpret_cast<const char *>(&le), 2);
        };
        le32(40);
        le32(quint32(w));
        // The height in an icon's bitmap header covers the colour rows and the mask rows together,
        // hence twice the image's.
        le32(quint32(h * 2));
        le16(1);
        le16(32);
        le32(0);
        le32(quint32(w * h * 4 + maskStride * h));
        le32(0);
        le32(0);
        le32(0);
        le32(0);
        for (int y = h - 1; y >= 0; --y)
            buffer.write(reinterpret_cast<const char *>(image.constScanLine(y)), w * 4);
        // Clear mask bits let the colour pixels show, and the alpha channel alone decides
        // transparency.
        buffer.write(QByteArray(maskStride * h, '\0'));
        bodies.push_back(body);
    }
    put16(0);
    put16(1);
    put16(quint16(images.size()));
    // Bodies start after the 6-byte header and 16 bytes per entry. With six images the first lies
    // at 102; a 16-pixel body takes 40 + 1024 + 64 = 1128 bytes, so the second lies at 1230.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // One value fills both width and height, so the images must be square. The fields are
        // single bytes, in which 0 stands for 256.
        const int side = images[i].width();
        out.append(char(side >= 256 ? 0 : side)).append(char(side >= 256 ? 0 : side)).append('\0').append('\0');
        put16(1);
        put16(32);
        put32(quint32(bodies[i].size()));
        put32(offset);
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray &body : bodies)
        out.append(body);
    return out;
}

enum class State { synced, syncing, offline, error };

// Draws the resting logo, then turns it grey for offline or adds a coloured dot for syncing and
// error; synced stays plain. The ARGB32 conversion is needed because the grey loop reads rows as
// QRgb.
QImage stateIcon(int side, State state)
{
    const theme::AppColors &colors = theme::AppColors::light();
    QImage image = logo::restingLogoImage(side, 1.0, {colors.brand, colors.green}).toImage().convertToFormat(QImage::Format_ARGB32);
    if (state == State::offline) {
        // Grey: nothing goes out.
        for (int y = 0; y < image.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int g = qGray(row[x]);
                // Colour is not premultiplied in this format, so grey and alpha can be set
                // independently. An opaque pixel drops from 255 to 191.
                row[x] = qRgba(g, g, g, qAlpha(row[x]) * 3 / 4);
            }
        }
    } else if (state != State::synced) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = side * 0.2;
        // Places the dot in the lower right corner with a gap of 2% of the side: at 16 pixels the
        // radius is 3.2 and the centre 12.48.
        const QPointF centre(side - r - side * 0.02, side - r - side * 0.02);
        // The white ring separates the dot from the logo and never gets thinner than one pixel; at
        // 48 pixels it is two wide.
        p.setPen(QPen(Qt::white, std::max(1.0, side / 24.0)));
        p.setBrush(state == State::syncing ? QColor(0x3B, 0x82, 0xF6) : QColor(0xE5, 0x48, 0x4D));
        p.drawEllipse(centre, r, r);
    }
    return image;
}

// A short sine chime: each note with a quick attack and an exponential fall, 16-bit mono.
QByteArray wavOf(const QList<std::pair<double, double>> &notes, double seconds)
{
    constexpr int kRate = 44100;
    // 0.9 seconds make 39690 samples, or 79380 bytes at two bytes each.
    const int samples = int(seconds * kRate);
    QByteArray pcm(samples * 2, '\0');
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        // Each pair is a start in seconds and a frequency in hertz. Notes have no end of their
        // own: they overlap and fade until the sound stops.
        for (const auto &[start, frequency] : notes) {
            if (t < start)
                continue;
            // Time runs from the note's own start, so its sine and its envelope both begin at zero
            // and the note enters without a click.
            const double local = t - start;
            // Full level is reached after 5 ms; the fall leaves about 5% after half a second
            // (e^-3).
            const double envelope = std::min(1.0, local / 0.005) * std::exp(-local * 6.0);
            v += 0.22 * envelope * std::sin(2 * M_PI * frequency * local);
        }
        // Four notes at 0.22 reach at most 0.88. The clamp keeps longer lists from overflowing 16
        // bits.
        out[i] = qToLittleEndian(qint16(std::clamp(v, -1.0, 1.0) * 32767));
    }
    QByteArray wav;
    const auto put32 = [&wav](quint32 v) { const quint32 le = qToLittleEndian(v); wav.append(reinterpret_cast<const char *>(&le), 4); };
    const auto put16 = [&wav](quint16 v) { const quint16 le = qToLittleEndian(v); wav.append(reinterpret_cast<const char *>(&le), 2); };
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    put32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    // The 16-byte format chunk: PCM, one channel, sample rate, bytes per second, bytes per frame,
    // bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

// A short write counts as a failure, just like a file that cannot be opened. Paths written go to
// stdout, errors to stderr.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VARNOSET_ASSETS_DIR);
    QDir().mkpath(root + QStringLiteral("/images"));
    QDir().mkpath(root + QStringLiteral("/sounds"));
    bool ok = true;
    const std::pair<State, const char *> states[] = {
        {State::synced, ""}, {State::syncing, "_syncing"}, {State::offline, "_offline"}, {State::error, "_error"}};
    for (const auto &[state, suffix] : states) {
        QList<QImage> sizes;
        for (const int side : kIcoSides)
            sizes.push_back(stateIcon(side, state));
        // write stands before "&& ok" so that it still runs after an earlier failure; the other
        // way round, one failed file would skip the rest.
        ok = write(root + QStringLiteral("/images/logo") + QString::fromLatin1(suffix) + QStringLiteral(".ico"), icoOf(sizes)) && ok;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    stateIcon(256, State::synced).save(&buffer, "PNG");
    ok = write(root + QStringLiteral("/images/logo.png"), png) && ok;
    // C5, E5, G5, C6 rising; then a two-note chime a fifth apart.
    ok = write(root + QStringLiteral("/sounds/goal_complete.wav"),
               wavOf({{0.0, 523.25}, {0.09, 659.25}, {0.18, 783.99}, {0.27, 1046.5}}, 0.9)) && ok;
    ok = write(root + QStringLiteral("/sounds/streak_milestone.wav"), wavOf({{0.0, 880.0}, {0.12, 1318.5}}, 0.6)) && ok;
    // The exit code is 1 when at least one file failed, even if the others were written.
    return ok ? 0 : 1;
}
