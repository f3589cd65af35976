#pragma once
// Writing a file whole: QSaveFile unbuffered, so a failed write shows at commit and readers
// never see a torn file. Safe on a background worker.

#include <QByteArray>
#include <QString>

namespace storage {

// The folder is made when missing; an empty text on success, else the reason.
[[nodiscard]] QString writeWholeFile(const QString &path, const QByteArray &bytes);

} // namespace storage
