/*
 * Decodes the primary picture of a HEIF file into a QImage that owns its pixels. The context, the
 * handle and the image are each held with their release function, so an early return frees what
 * exists so far, in reverse order of making.
 */
#include "app/features/attachments/state/heif_decoder.h"

#include <libheif/heif.h>

#include <memory>

namespace attachments {

std::optional<QImage> decodeHeif(const QByteArray &bytes, qint64 maxPixels)
{
    const std::unique_ptr<heif_context, void (*)(heif_context *)> context(heif_context_alloc(),
                                                                          heif_context_free);
    // The context reads straight from `bytes`, which therefore has to outlive it.
    if (!context
        || heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                      std::size_t(bytes.size()), nullptr)
                   .code
               != heif_error_Ok)
        return std::nullopt;
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    const std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)> handle(
        rawHandle, heif_image_handle_release);
    // Widened before multiplying so that large sides can't overflow an int, and tested before
    // decoding so that an oversized picture is never unpacked. The default limit is 16777216
    // pixels: 4096 × 4096 passes, 5000 × 4000 doesn't.
    const qint64 pixels = qint64(heif_image_handle_get_width(handle.get()))
                          * heif_image_handle_get_height(handle.get());
    if (pixels <= 0 || pixels > maxPixels)
        return std::nullopt;
    // Decoded with the file's own rotation and mirroring applied (libheif's default).
    heif_image *rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          heif_chroma_interleaved_RGBA, nullptr)
            .code
        != heif_error_Ok)
        return std::nullopt;
    const std::unique_ptr<heif_image, void (*)(const heif_image *)> image(rawImage,
                                                                          heif_image_release);
    // The length of a row in bytes, which may exceed width × 4; without it QImage would assume
    // another row length and could skew the picture.
    int stride = 0;
    const uint8_t *plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return std::nullopt;
    // A deep copy: the plane goes with the heif image.
    return QImage(plane, width, height, stride, QImage::Format_RGBA8888).copy();
}

} // namespace attachments
