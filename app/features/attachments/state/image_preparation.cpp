/*
 * Recognises pictures by their first bytes, reads picked files within size limits, and shrinks or
 * converts pictures before upload. readAttachmentFile turns a PickedFile into an UploadFile;
 * prepareImageForUpload then decides from the head whether transcodeImage has work to do and runs
 * it on a pool thread. A picture that can't be transcoded goes on with its original bytes, so the
 * result may still be over the attachment limit and the sender has to check it.
 */
#include "app/features/attachments/state/image_preparation.h"

#include "app/core/api/api_error.h"
#include "app/features/attachments/state/heif_decoder.h"
#include "toolkit/log/log.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <cmath>
#include <stdexcept>

namespace attachments {

namespace {

// Megabytes a decoded picture may take while it is prepared: an 8000 × 8000 photo.
constexpr int kPreparationAllocationLimitMb = 256;

// Input that ends before the signature does is a mismatch, so callers need no length test of their
// own.
bool startsWith(const QByteArray &bytes, qsizetype at, const char *text, qsizetype length)
{
    return bytes.size() >= at + length && bytes.mid(at, length) == QByteArray(text, length);
}

[[noreturn]] void refuseTooBig()
{
    throw api::AppFailureError(api::AppFailure(
        api::FailureKind::validation, kFileTooBigMessage, false,
        QStringLiteral("file exceeds kMaxAttachmentBytes and is not an image the upload pipeline can shrink")));
}

// A dot in first place doesn't count, so ".heic" keeps its name instead of becoming empty;
// "photo.heic" gives "photo".
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

ImageFormat sniffImageFormat(const QByteArray &bytes)
{
    if (startsWith(bytes, 0, "\xFF\xD8\xFF", 3))
        return ImageFormat::jpeg;
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n", 8))
        return ImageFormat::png;
    if (startsWith(bytes, 0, "GIF8", 4))
        return ImageFormat::gif;
    // RIFF also wraps sound and video, so the form name at byte 8 has to match as well.
    if (startsWith(bytes, 0, "RIFF", 4) && startsWith(bytes, 8, "WEBP", 4))
        return ImageFormat::webp;
    static const std::array<const char *, 13> brands{"heic", "heix", "hevc", "hevx", "heim",
                                                     "heis", "hevm", "hevs", "mif1", "msf1",
                                                     "heif", "avif", "avis"};
    // MP4 files carry "ftyp" at byte 4 too; the four-letter brand at byte 8 tells the pictures
    // apart. The 12 bytes tested for cover both.
    if (bytes.size() >= 12 && startsWith(bytes, 4, "ftyp", 4)) {
        const QByteArray brand = bytes.mid(8, 4);
        for (const char *known : brands)
            if (brand == known)
                return ImageFormat::heif;
    }
    return ImageFormat::other;
}

QByteArray imageHead(const QByteArray &bytes)
{
    return bytes.left(kImageHeadBytes);
}

// Asks the reader for the size without decoding the pixels. None means that the head is too short
// for it or that Qt can't read the format.
std::optional<QSize> readImageSize(const QByteArray &head)
{
    QByteArray data = head;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

QString imageFormatExtension(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: return QStringLiteral("jpg");
    case ImageFormat::png: return QStringLiteral("png");
    case ImageFormat::gif: return QStringLiteral("gif");
    case ImageFormat::webp: return QStringLiteral("webp");
    case ImageFormat::heif: return QStringLiteral("heic");
    case ImageFormat::other: break;
    }
    return QStringLiteral("bin");
}

QString imageFormatMimeType(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: return QStringLiteral("image/jpeg");
    case ImageFormat::png: return QStringLiteral("image/png");
    case ImageFormat::gif: return QStringLiteral("image/gif");
    case ImageFormat::webp: return QStringLiteral("image/webp");
    case ImageFormat::heif: return QStringLiteral("image/heic");
    case ImageFormat::other: break;
    }
    return QStringLiteral("application/octet-stream");
}

// Leaves `bytes` unset, which makes length, head and readAttachmentFile go to the disk.
PickedFile PickedFile::fromPath(const QString &path)
{
    PickedFile file;
    file.path = path;
    file.name = QFileInfo(path).fileName();
    return file;
}

qint64 PickedFile::length() const
{
    return bytes ? bytes->size() : QFileInfo(path).size();
}

// A file that can't be opened gives an empty head, which sniffImageFormat calls other;
// readAttachmentFile reports the failure when it opens the file itself.
QByteArray PickedFile::head(qint64 count) const
{
    if (bytes)
        return bytes->left(count);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(count);
}

bool looksLikeImage(const PickedFile &file)
{
    return sniffImageFormat(file.head(kImageHeadBytes)) != ImageFormat::other;
}

UploadFile readAttachmentFile(const PickedFile &file)
{
    const qint64 length = file.length();
    // Over the attachment limit, only a picture within the shrinkable limit is let through, since
    // preparation may still make it small enough. The head is read last, and only when the sizes
    // leave the answer open.
    if (length > kMaxAttachmentBytes && (length > kMaxShrinkableImageBytes || !looksLikeImage(file)))
        refuseTooBig();
    UploadFile upload;
    upload.name = file.name;
    upload.mimeType = file.mimeType;
    if (file.bytes) {
        upload.bytes = *file.bytes;
    } else {
        QFile reading(file.path);
        if (!reading.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Could not read " + file.name + ": " + reading.errorString())
                                         .toStdString());
        upload.bytes = reading.readAll();
    }
    // The file may have grown since it was measured.
    if (upload.bytes.size() > kMaxShrinkableImageBytes)
        refuseTooBig();
    return upload;
}

// Never enlarges. One scale serves both sides: 4000 × 3000 with a longest side of 2000 gives 2000
// × 1500. A side that would round to 0 becomes 1, as in 10000 × 2, which gives 2000 × 1.
QSize preparedSize(QSize size, int longestSide)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= longestSide || longer <= 0)
        return size;
    const double scale = double(longestSide) / double(longer);
    const auto side = [scale](int value) {
        return std::max(1, int(std::lround(double(value) * scale)));
    };
    return {side(size.width()), side(size.height())};
}

// Works on its arguments alone and touches no shared state, so it can run on a pool thread. None
// stands for a picture that can't be decoded or written.
std::optional<QByteArray> transcodeImage(const QByteArray &bytes, ImageFormat target,
                                         int longestSide, int quality)
{
    QImage image;
    if (sniffImageFormat(bytes) == ImageFormat::heif) {
        std::optional<QImage> decoded = decodeHeif(bytes);
        if (!decoded)
            return std::nullopt;
        image = std::move(*decoded);
    } else {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(kPreparationAllocationLimitMb);
        // Turns the pixels as the file's orientation tag says. The picture is written anew without
        // that tag, so a photo taken sideways would otherwise stay sideways.
        reader.setAutoTransform(true);
        image = reader.read();
        if (image.isNull())
            return std::nullopt;
    }
    // Measured after decoding, when a quarter turn has already swapped width and height.
    const QSize size = preparedSize(image.size(), longestSide);
    if (size.width() != image.width())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, target == ImageFormat::png ? "png" : "jpeg");
    if (target != ImageFormat::png) {
        writer.setQuality(quality);
        // JPEG keeps no alpha: transparent parts go white, not black.
        if (image.hasAlphaChannel()) {
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter painter(&flat);
            painter.drawImage(0, 0, image);
            // The painter has to let go of `flat` before it is moved from.
            painter.end();
            image = std::move(flat);
        }
    }
    if (!writer.write(image))
        return std::nullopt;
    return out;
}

QCoro::Task<UploadFile> prepareImageForUpload(UploadFile upload)
{
    const QByteArray head = imageHead(upload.bytes);
    const ImageFormat format = sniffImageFormat(head);
    // transcodeImage reads a single frame, so an animated GIF or WebP would lose the others; these
    // formats pass unchanged, as does what isn't a picture.
    if (format == ImageFormat::gif || format == ImageFormat::webp || format == ImageFormat::other)
        co_return upload;
    const std::optional<QSize> size = readImageSize(head);
    const ImageFormat target = format == ImageFormat::heif ? ImageFormat::jpeg : format;
    // A HEIF picture has JPEG as its target, so it goes on even when it is small. A JPEG or PNG
    // stays as it is only when its size is known and within the limit; an unreadable size leads to
    // transcoding.
    if (target == format && size && std::max(size->width(), size->height()) <= kMaxPreparedSide)
        co_return upload;
    std::optional<QByteArray> transcoded;
    try {
        // The lambda holds its own QByteArray, which shares the data without copying it and keeps
        // it alive for the worker. An exception thrown there comes out of the co_await below.
        QFuture<std::optional<QByteArray>> working =
            QtConcurrent::run([bytes = upload.bytes, target] { return transcodeImage(bytes, target); });
        transcoded = co_await working;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("prepareImageForUpload: transcode failed for ") + upload.name
               + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        co_return upload;
    }
    if (!transcoded)
        co_return upload;
    // Name and MIME type follow the new format, so "photo.heic" goes out as "photo.jpg" with
    // image/jpeg.
    co_return UploadFile{std::move(*transcoded),
                         withoutExtension(upload.name) + QLatin1Char('.') + imageFormatExtension(target),
                         imageFormatMimeType(target)};
}

} // namespace attachments
