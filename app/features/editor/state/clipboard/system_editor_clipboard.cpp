/*
 * Moves copied editor content to and from the system clipboard. A write gathers its formats in one
 * map and hands them over in a single call; a read takes one snapshot, decodes the text formats at
 * once and leaves the picture to a callback. Both first ask whether a clipboard exists and
 * otherwise use a string held in memory, where HTML and block data are dropped.
 */
#include "app/features/editor/state/clipboard/system_editor_clipboard.h"

#include "app/core/services/system_clipboard.h"
#include "app/features/editor/state/clipboard/blocks_format.h"
#include "toolkit/log/log.h"

#include <memory>

namespace editor::clipboard {

namespace system_clipboard_detail {

// Stands in for the system clipboard where the platform has none: plain text only.
QString &processText()
{
    // Starts null, so a read before the first write offers no plain text.
    static QString text;
    return text;
}

QClipboard *clipboardOrNone()
{
    try {
        return services::systemClipboard();
    } catch (const std::exception &error) {
        appLog(QStringLiteral("SystemEditorClipboard: no system clipboard: ") + QString::fromUtf8(error.what()));
        return nullptr;
    }
}

std::optional<QString> textIfOffered(const services::ClipboardSnapshot &snapshot, const QString &format)
{
    // A format that is absent gives none, while one offered with no bytes still gives a value.
    if (!snapshot.offers(format))
        return std::nullopt;
    return EditorBlocksFormat::fromBytes(snapshot.bytes(format));
}

} // namespace system_clipboard_detail

using namespace system_clipboard_detail;

void SystemEditorClipboard::write(const EditorClipboardContent &content)
{
    if (!clipboardOrNone()) {
        processText() = content.plainText;
        return;
    }
    std::map<QString, QByteArray> formats;
    if (!content.plainText.isEmpty())
        formats[u"text/plain"_qs] = content.plainText.toUtf8();
    if (!content.html.isEmpty())
        formats[u"text/html"_qs] = content.html.toUtf8();
    if (content.blocksPayload)
        formats[QString::fromLatin1(kBlocksMimeType)] = content.blocksPayload->toUtf8();
    services::writeClipboard(formats);
}

EditorClipboardRead SystemEditorClipboard::read()
{
    EditorClipboardRead out;
    if (!clipboardOrNone()) {
        if (!processText().isNull())
            out.plainText = processText();
        out.readImage = [] { return std::optional<ClipboardImage>(); };
        return out;
    }
    auto snapshot = std::make_shared<services::ClipboardSnapshot>(services::readClipboard());
    out.html = textIfOffered(*snapshot, u"text/html"_qs);
    out.plainText = textIfOffered(*snapshot, u"text/plain"_qs);
    out.blocksPayload = textIfOffered(*snapshot, QString::fromLatin1(kBlocksMimeType));
    // The callback shares ownership of the snapshot, so it can still run after read has returned.
    out.readImage = [snapshot]() -> std::optional<ClipboardImage> {
        for (const ClipboardImageFormat &format : kClipboardImageFormats) {
            const QByteArray bytes = snapshot->bytes(QString::fromLatin1(format.mimeType));
            // The first format with bytes wins: with both PNG and TIFF present, the PNG is
            // returned.
            if (!bytes.isEmpty())
                return ClipboardImage{bytes, QString::fromLatin1(format.extension)};
        }
        return std::nullopt;
    };
    return out;
}

} // namespace editor::clipboard
