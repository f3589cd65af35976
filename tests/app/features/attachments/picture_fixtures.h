/*
 * Encodes a generated picture as HEIC in memory and brings the shared picture helpers into this
 * namespace. Pixels go from a QImage into a libheif plane, through the HEVC encoder, and out by a
 * write callback into a byte array. Callers have to check for an empty result before using it.
 */
#pragma once
// The pictures of the attachment tests: the shared generated ones, and HEIC photos encoded
// through libheif.

#include "tests/support/picture_fixtures.h"

#include <libheif/heif.h>

#include <QByteArray>
#include <QSize>

namespace attachments_test {

using testing_support::encodedPicture;
using testing_support::jpegWithOrientation;

// A HEIC of the marked picture; empty when this libheif has no HEVC encoder.
inline QByteArray encodedHeic(QSize size)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    QByteArray out;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
        heif_image *image = nullptr;
        heif_image_create(size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, size.width(), size.height(), 8);
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        const QImage source = testing_support::markedPicture(size).convertToFormat(QImage::Format_RGB888);
        // Copied row by row because the two sides pad rows differently: QImage aligns each row to
        // 4 bytes, so 33 pixels take 100 bytes and not 99, and libheif reports its own stride.
        for (int y = 0; y < size.height(); ++y)
            memcpy(plane + y * stride, source.constScanLine(y), std::size_t(size.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 80);
        if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok) {
            heif_writer writer{};
            writer.writer_api_version = 1;
            // libheif wants a plain function pointer, so the lambda captures nothing and gets
            // `out` through the last argument of heif_context_write.
            writer.write = [](heif_context *, const void *data, size_t length, void *target) {
                static_cast<QByteArray *>(target)->append(static_cast<const char *>(data), qsizetype(length));
                return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
            };
            heif_context_write(context, &writer, &out);
        }
        heif_image_release(image);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return out;
}

} // namespace attachments_test
