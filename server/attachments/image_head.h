#pragma once
// Pixel sizes read from the first bytes of PNG, JPEG, GIF and WebP files, without decoding.

#include <optional>
#include <string_view>

namespace server {

struct PixelSize final {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize &) const = default;
};

// None for another format, a head too short to hold the size, or a size of 0.
[[nodiscard]] std::optional<PixelSize> imageHeadSize(std::string_view bytes);

} // namespace server
