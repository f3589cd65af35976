#pragma once
// Files on their way to an upload: what a picked or dropped file is, the size limits, picture
// formats by their first bytes, and the preparation that turns HEIF pictures into JPEG and
// scales very large JPEG and PNG pictures down, in a worker per picture.

#include <QByteArray>
#include <QCoroTask>
#include <QSize>
#include <QString>

#include <optional>

namespace attachments {

inline constexpr qint64 kMaxAttachmentBytes = 10 * 1024 * 1024;
// Pictures the preparation can shrink may arrive this large.
inline constexpr qint64 kMaxShrinkableImageBytes = 64 * 1024 * 1024;
inline constexpr int kMaxPreparedSide = 2048;
inline constexpr int kPreparedJpegQuality = 85;
inline constexpr qsizetype kImageHeadBytes = 65536;

inline const QString kFileTooBigMessage =
    QStringLiteral("That file is too big to attach. The limit is 10 MB.");

enum class ImageFormat { jpeg, png, gif, webp, heif, other };

[[nodiscard]] ImageFormat sniffImageFormat(const QByteArray &bytes);
// The first kImageHeadBytes bytes (all of them when shorter).
[[nodiscard]] QByteArray imageHead(const QByteArray &bytes);
// From the head alone: both sides above 0, else none.
[[nodiscard]] std::optional<QSize> readImageSize(const QByteArray &head);
[[nodiscard]] QString imageFormatExtension(ImageFormat format);
[[nodiscard]] QString imageFormatMimeType(ImageFormat format);

// A file from the file chooser, a drop or the clipboard: on disk, or in memory.
struct PickedFile final {
    QString path;
    QString name;
    std::optional<QString> mimeType;
    std::optional<QByteArray> bytes;

    [[nodiscard]] static PickedFile fromPath(const QString &path);
    [[nodiscard]] qint64 length() const;
    // At most `count` bytes from the start; empty when it cannot be read.
    [[nodiscard]] QByteArray head(qint64 count) const;
};

// What goes up: the bytes, the file name and the MIME type when known.
struct UploadFile final {
    QByteArray bytes;
    QString name;
    std::optional<QString> mimeType;
    bool operator==(const UploadFile &) const = default;
};

// Whether the file's first bytes are a picture format we know.
[[nodiscard]] bool looksLikeImage(const PickedFile &file);

// Reads the whole file: up to kMaxAttachmentBytes of anything, and pictures up to
// kMaxShrinkableImageBytes. Throws api::AppFailureError (a validation failure,
// kFileTooBigMessage) for anything larger, and std::runtime_error when it cannot be read.
[[nodiscard]] UploadFile readAttachmentFile(const PickedFile &file);

// HEIF to JPEG; JPEG and PNG with a side over 2048 scaled down; anything else as it came. The
// picture work runs in a worker. Never fails: what cannot be decoded goes up as it came.
[[nodiscard]] QCoro::Task<UploadFile> prepareImageForUpload(UploadFile upload);

// Decodes (upright by its EXIF orientation), scales so the longer side is at most longestSide
// and encodes PNG for png, else JPEG at `quality`. None when it cannot be decoded. Runs on the
// calling thread: prepareImageForUpload runs it in a worker.
[[nodiscard]] std::optional<QByteArray> transcodeImage(const QByteArray &bytes, ImageFormat target,
                                                       int longestSide = kMaxPreparedSide,
                                                       int quality = kPreparedJpegQuality);

// The size a picture of `size` is scaled to: the longer side at most longestSide, each side
// rounded half away from zero and at least 1.
[[nodiscard]] QSize preparedSize(QSize size, int longestSide = kMaxPreparedSide);

} // namespace attachments
