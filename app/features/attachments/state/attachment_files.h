#pragma once
// What the attachment rows show and how a download lands on this machine: sizes, safe file
// names, the type's icon and colour, the private download folder, and the kinds of file that
// are never handed to the system to open.

#include "app/models/note.h"
#include "toolkit/state/units.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class QTemporaryDir;

namespace attachments {

// "1023 B", "1.0 KB", "1.5 MB", "1.0 GB".
[[nodiscard]] QString formatFileSize(qint64 bytes);
[[nodiscard]] QString formatFileSize(const models::Attachment &attachment);

// A name that is safe as one file in any folder: the last path component, no drive prefix,
// no characters that file systems forbid or controls, no trailing dots and spaces, at most 200
// UTF-8 bytes (the extension kept), "attachment" when nothing is left, and Windows' reserved
// device names made harmless ("con.txt" → "con_.txt").
[[nodiscard]] QString safeFileName(const QString &name);

// "kind:id", an absent one counting as empty: names the image uploads of one item.
[[nodiscard]] QString attachmentUploadKey(const std::optional<QString> &kind,
                                          const std::optional<QString> &id);

[[nodiscard]] bool isImageAttachment(const models::Attachment &attachment);

// The icon font's name of the type's icon and its colour.
struct FileType final {
    QString iconName;
    QColor color;
};
[[nodiscard]] FileType attachmentFileType(const models::Attachment &attachment);

// Where downloads go: a private folder (mode 0700) under the user's cache, one subfolder per
// attachment id. Folders left by an earlier run are emptied when the first one is made.
class DownloadFolder final {
public:
    // Under `cacheRoot`; empty: the user's cache folder.
    explicit DownloadFolder(QString cacheRoot = {});
    ~DownloadFolder();
    DownloadFolder(const DownloadFolder &) = delete;
    DownloadFolder &operator=(const DownloadFolder &) = delete;

    // The path for this attachment's file, its folder made; always inside the private folder.
    // Throws std::runtime_error when the folder cannot be made.
    [[nodiscard]] QString pathFor(const models::Attachment &attachment);
    [[nodiscard]] QString root() const;

private:
    QString m_cacheRoot;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The signed-in account's download folder, under the user's cache: made again, and the old
// one removed with what it held, when the account's data is reset.
extern const toolkit::state::ComputedUnit<std::shared_ptr<DownloadFolder>> downloadFolderProvider;

// Executables, scripts, shared libraries, AppImages and ".desktop" entries (by the name and the
// content): such a file is never handed to the system to open.
[[nodiscard]] bool isRefusedToOpen(const QString &path);

inline const QString kRefusedToOpenMessage =
    QStringLiteral("Varnoset doesn't open this kind of file.");

} // namespace attachments
