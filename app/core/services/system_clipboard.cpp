/*
 * Sends clipboard traffic through one process-wide pair of functions, one that finds the clipboard
 * and one that puts an item on it. Reads and writes both reach the clipboard through
 * systemClipboard, and copyPlainText builds on writeClipboard, so swapping the pair redirects them
 * together. The pair is a plain static without a lock, and Qt's clipboard belongs to the GUI
 * thread, so these calls belong there too.
 */
#include "app/core/services/system_clipboard.h"

#include "toolkit/log/log.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <stdexcept>

namespace services {

namespace clipboard_detail {

ClipboardAccess platformAccess()
{
    // setMimeData takes ownership of the object, hence release(): with get() it would be deleted
    // twice.
    return {[] { return QGuiApplication::clipboard(); },
            [](QClipboard &clipboard, std::unique_ptr<QMimeData> data) { clipboard.setMimeData(data.release()); }};
}

ClipboardAccess &current()
{
    static ClipboardAccess access = platformAccess();
    return access;
}

} // namespace clipboard_detail

using namespace clipboard_detail;

QByteArray ClipboardSnapshot::bytes(const QString &format) const
{
    const auto it = formats.find(format);
    return it == formats.end() ? QByteArray() : it->second;
}

// Keeps a copy of the pair in force for the destructor to put back, so nested overrides must end
// in reverse order. A function left empty comes from the platform, not from the override being
// replaced.
ClipboardAccessOverride::ClipboardAccessOverride(ClipboardAccess access) : m_previous(current())
{
    ClipboardAccess fallback = platformAccess();
    if (!access.clipboard)
        access.clipboard = fallback.clipboard;
    if (!access.write)
        access.write = fallback.write;
    current() = std::move(access);
}

ClipboardAccessOverride::~ClipboardAccessOverride()
{
    current() = std::move(m_previous);
}

QClipboard *systemClipboard()
{
    return current().clipboard();
}

void writeClipboard(const std::map<QString, QByteArray> &formats)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        throw std::runtime_error("no system clipboard");
    auto data = std::make_unique<QMimeData>();
    for (const auto &[format, bytes] : formats) {
        // Text and HTML pass through QString, so invalid UTF-8 turns into replacement characters;
        // other formats go in byte for byte.
        if (format == u"text/plain")
            data->setText(QString::fromUtf8(bytes));
        else if (format == u"text/html")
            data->setHtml(QString::fromUtf8(bytes));
        else
            data->setData(format, bytes);
    }
    current().write(*clipboard, std::move(data));
}

ClipboardSnapshot readClipboard()
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        throw std::runtime_error("no system clipboard");
    ClipboardSnapshot snapshot;
    // The clipboard owns this object and may replace it later, so the snapshot copies the bytes
    // out.
    const QMimeData *data = clipboard->mimeData();
    if (!data)
        return snapshot;
    for (const QString &format : data->formats())
        snapshot.formats[format] = data->data(format);
    // A picture put there by a program of Qt's own arrives as an image, not as bytes.
    if (!snapshot.offers(u"image/png"_qs) && data->hasImage()) {
        // If the encoding fails no entry is added, and offers("image/png") stays false.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG"))
            snapshot.formats[u"image/png"_qs] = png;
    }
    return snapshot;
}

bool copyPlainText(const QString &text)
{
    try {
        writeClipboard({{u"text/plain"_qs, text.toUtf8()}});
        return true;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Clipboard] copy failed (ignored): ") + QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace services
