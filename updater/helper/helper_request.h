#pragma once
// What the application hands varnoset-update-helper: its command line, built and read here.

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

// The command line after the program's own name.
[[nodiscard]] QStringList argumentsFor(const Request &request);
// The whole command line (starting with the program's own name).
[[nodiscard]] std::optional<Request> parseArguments(const QStringList &arguments, QString *error);

[[nodiscard]] QString newFolderOf(const QString &installFolder);
[[nodiscard]] QString oldFolderOf(const QString &installFolder);

} // namespace update_helper
