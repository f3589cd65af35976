/*
 * Finds a picture's pixel size from its signature: imageHeadSize matches the first bytes against
 * four formats and hands the same view to that format's reader, which takes width and height from
 * fixed offsets or, for JPEG, walks the segments. The readers build their numbers with the byte
 * helpers, and sized turns them into the result. The helpers do not check bounds, so a reader must
 * compare the length before it calls them.
 */
#include "server/attachments/image_head.h"

#include <cstdint>

namespace server {

namespace image_head {

unsigned byteAt(std::string_view bytes, std::size_t at)
{
    // Plain char may be signed: without the cast 0xFF would widen to 0xFFFFFFFF and spoil the
    // shifts and comparisons.
    return static_cast<unsigned char>(bytes[at]);
}

unsigned bigEndian16(std::string_view bytes, std::size_t at)
{
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

unsigned littleEndian16(std::string_view bytes, std::size_t at)
{
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

unsigned littleEndian24(std::string_view bytes, std::size_t at)
{
    return littleEndian16(bytes, at) | byteAt(bytes, at + 2) << 16;
}

std::optional<PixelSize> sized(std::uint64_t width, std::uint64_t height)
{
    // The upper limit keeps the casts to int in range, as a PNG states each side in 32 bits.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return std::nullopt;
    return PixelSize{int(width), int(height)};
}

std::optional<PixelSize> pngSize(std::string_view bytes)
{
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto word = [&](std::size_t at) {
        return std::uint64_t(bigEndian16(bytes, at)) << 16 | bigEndian16(bytes, at + 2);
    };
    return sized(word(16), word(20));
}

std::optional<PixelSize> gifSize(std::string_view bytes)
{
    if (bytes.size() < 10)
        return std::nullopt;
    return sized(littleEndian16(bytes, 6), littleEndian16(bytes, 8));
}

std::optional<PixelSize> webpSize(std::string_view bytes)
{
    if (bytes.size() < 30)
        return std::nullopt;
    const std::string_view chunk = bytes.substr(12, 4);
    if (chunk == "VP8 ")
        return sized(littleEndian16(bytes, 26) & 0x3fff, littleEndian16(bytes, 28) & 0x3fff);
    if (chunk == "VP8L") {
        const std::uint32_t bits = byteAt(bytes, 21) | byteAt(bytes, 22) << 8
                                   | byteAt(bytes, 23) << 16 | std::uint32_t(byteAt(bytes, 24)) << 24;
        // Both sides are stored less one, in 14 bits each: a stored 299 means 300 pixels.
        return sized((bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1);
    }
    if (chunk == "VP8X")
        return sized(std::uint64_t(littleEndian24(bytes, 24)) + 1,
                     std::uint64_t(littleEndian24(bytes, 27)) + 1);
    return std::nullopt;
}

// Walks the markers up to the first start of frame, which holds the size.
std::optional<PixelSize> jpegSize(std::string_view bytes)
{
    // Skips the two bytes of the start marker. The loop asks for nine bytes because the width ends
    // at at + 8.
    std::size_t at = 2;
    while (at + 9 <= bytes.size()) {
        if (byteAt(bytes, at) != 0xFF)
            return std::nullopt;
        const unsigned marker = byteAt(bytes, at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // C4, C8 and CC lie inside the range but are no frame headers, so they hold no size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
                           && marker != 0xCC;
        if (frame)
            return sized(bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5));
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        at += 2 + bigEndian16(bytes, at + 2);
    }
    return std::nullopt;
}

} // namespace image_head

std::optional<PixelSize> imageHeadSize(std::string_view bytes)
{
    using namespace image_head;
    if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n")
        return pngSize(bytes);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF")
        return jpegSize(bytes);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "GIF8")
        return gifSize(bytes);
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP")
        return webpSize(bytes);
    return std::nullopt;
}

} // namespace server
