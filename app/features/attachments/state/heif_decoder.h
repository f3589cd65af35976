#pragma once
// HEIF and AVIF pictures through libheif: Qt has no reader for them on Linux.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace attachments {

// The primary picture, turned upright by the file's own transforms; none when it cannot be
// decoded or holds more than `maxPixels`.
[[nodiscard]] std::optional<QImage> decodeHeif(const QByteArray &bytes,
                                               qint64 maxPixels = 64LL * 1024 * 1024 / 4);

} // namespace attachments
