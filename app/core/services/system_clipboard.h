#pragma once
// The one way into the system clipboard for every copy and paste of the application. A write is
// one item of several formats that replaces what the clipboard held; a read is a snapshot of what
// it offers. Tests put their own access in its place.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QClipboard;
class QMimeData;

namespace services {

// The formats and their bytes, as the clipboard offered them when it was read.
struct ClipboardSnapshot {
    std::map<QString, QByteArray> formats;

    [[nodiscard]] bool offers(const QString &format) const { return formats.contains(format); }
    [[nodiscard]] QByteArray bytes(const QString &format) const;
};

struct ClipboardAccess {
    // The system clipboard, or null where the platform has none; it may throw.
    std::function<QClipboard *()> clipboard;
    // Puts one item on the clipboard; throws when that fails.
    std::function<void(QClipboard &, std::unique_ptr<QMimeData>)> write;
};

// Replaces the access while it lives.
class ClipboardAccessOverride final {
public:
    explicit ClipboardAccessOverride(ClipboardAccess access);
    ~ClipboardAccessOverride();
    ClipboardAccessOverride(const ClipboardAccessOverride &) = delete;
    ClipboardAccessOverride &operator=(const ClipboardAccessOverride &) = delete;

private:
    ClipboardAccess m_previous;
};

// Null where there is no system clipboard; throws what the access throws.
[[nodiscard]] QClipboard *systemClipboard();
// One item of these formats ("text/plain", "text/html" and any other by its name), replacing
// the clipboard; throws when there is no clipboard or the write fails.
void writeClipboard(const std::map<QString, QByteArray> &formats);
// What the clipboard offers now; throws when there is none.
[[nodiscard]] ClipboardSnapshot readClipboard();

// Plain text for a copy that has nothing else to offer (a message, a link); never throws, and
// answers whether it was written.
bool copyPlainText(const QString &text);

} // namespace services
