/*
 * Prepares the server's data folder in three steps: a path that is not a folder is refused,
 * whatever is missing is created, and the system is asked about access. The first step to fail
 * ends the call with a reason in error.
 */
#include "server/data_dir.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace server {

bool prepareDataDir(const QString &path, QString *error)
{
    const std::filesystem::path folder(QFile::encodeName(path).toStdString());
    std::error_code code;
    if (std::filesystem::exists(folder, code) && !std::filesystem::is_directory(folder, code)) {
        *error = QStringLiteral("data folder \"%1\" is not a folder").arg(path);
        return false;
    }
    // Missing parents are made too, and a folder already there is no error.
    std::filesystem::create_directories(folder, code);
    if (code) {
        *error = QStringLiteral("cannot create data folder \"%1\": %2")
                     .arg(path, QString::fromStdString(code.message()));
        return false;
    }
    // Adding files to a folder takes the execute right as well as the write right.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *error = QStringLiteral("cannot write in data folder \"%1\": %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace server
