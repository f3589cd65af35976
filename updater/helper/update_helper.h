#pragma once
// varnoset-update-helper: replaces an install folder with a signed bundle once the program that
// started it has ended, and starts the program again. The bundle's signature is checked on the
// file it then unpacks; the new install is unpacked beside the old one and swapped in with one
// rename; whatever fails, the old install is what stays (or is swapped back) and is started.
// Each run appends its steps to logs/update.log in the data folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace update_helper {

struct Request {
    QString bundle;
    // The folder that is replaced; "<install>.new" and "<install>.old" are made beside it.
    QString installFolder;
    // The program to start afterwards, relative to the install folder.
    QString program;
    // Nothing is touched before this process has ended.
    qint64 pid = 0;
    QString signature; // base64
    QByteArray publicKey;
    QString dataFolder;
};

// The command line as the application builds it (starting with the program's own name).
[[nodiscard]] QStringList argumentsFor(const Request &request);
[[nodiscard]] std::optional<Request> parseArguments(const QStringList &arguments, QString *error);

// The helper's whole run; its exit code (0 when the new install was started).
int run(const Request &request);

[[nodiscard]] QString newFolderOf(const QString &installFolder);
[[nodiscard]] QString oldFolderOf(const QString &installFolder);

} // namespace update_helper
