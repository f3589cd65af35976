#pragma once
// The editor's clipboard: one copy's three flavours written as one item, and one paste's read of
// HTML, plain text, the blocks payload and, on demand, a picture, from one snapshot. Where there
// is no system clipboard, plain text alone goes to a text clipboard of the process.

#include "app/features/editor/state/clipboard/copy_content.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace editor::clipboard {

struct ClipboardImage {
    QByteArray bytes;
    QString extension; // "png", "jpg", "webp", "heic", "gif", "bmp" or "tiff"
};

struct EditorClipboardRead {
    std::optional<QString> html;
    std::optional<QString> plainText;
    std::optional<QString> blocksPayload;
    std::function<std::optional<ClipboardImage>()> readImage; // over the same snapshot
};

// The picture formats in the order they are tried, with the extension each gives.
struct ClipboardImageFormat {
    const char *mimeType;
    const char *extension;
};
inline constexpr ClipboardImageFormat kClipboardImageFormats[] = {
    {"image/png", "png"}, {"image/jpeg", "jpg"}, {"image/webp", "webp"}, {"image/heic", "heic"},
    {"image/gif", "gif"}, {"image/bmp", "bmp"},  {"image/tiff", "tiff"}};

class SystemEditorClipboard final {
public:
    // Throws when the clipboard refuses the write.
    static void write(const EditorClipboardContent &content);
    // Throws when the clipboard cannot be read.
    [[nodiscard]] static EditorClipboardRead read();
};

} // namespace editor::clipboard
