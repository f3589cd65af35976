/*
 * Turns an update request into option and value pairs and back, so a name added to `argumentsFor`
 * must also be known to `parseArguments`, which refuses unknown ones. Parsing collects the values
 * first and judges them together at the end, so a missing option and a malformed value give the
 * same usage message. The names of the neighbouring folders derive from the install path alone.
 */
#include "updater/helper/helper_request.h"

#include "updater/bundle/bundle_signature.h"

#include <QDir>

namespace update_helper {

QString newFolderOf(const QString &installFolder)
{
    // Cleaning drops a trailing slash: "/opt/app/" gives "/opt/app.new", a sibling, where plain
    // appending would name a folder inside the install.
    return QDir::cleanPath(installFolder) + QStringLiteral(".new");
}

QString oldFolderOf(const QString &installFolder)
{
    return QDir::cleanPath(installFolder) + QStringLiteral(".old");
}

QStringList argumentsFor(const Request &request)
{
    return {QStringLiteral("--bundle"),     request.bundle,
            QStringLiteral("--install"),    request.installFolder,
            QStringLiteral("--program"),    request.program,
            QStringLiteral("--pid"),        QString::number(request.pid),
            QStringLiteral("--signature"),  request.signature,
            QStringLiteral("--public-key"), QString::fromLatin1(request.publicKey.toHex()),
            QStringLiteral("--data-dir"),   request.dataFolder};
}

std::optional<Request> parseArguments(const QStringList &arguments, QString *error)
{
    Request request;
    // Index 0 is the program's own name. A repeated option overwrites the earlier value.
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        if (i + 1 >= arguments.size()) {
            *error = name + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        const QString &value = arguments.at(i + 1);
        if (name == u"--bundle")
            request.bundle = value;
        else if (name == u"--install")
            request.installFolder = QDir::cleanPath(value);
        else if (name == u"--program")
            request.program = value;
        else if (name == u"--pid")
            request.pid = value.toLongLong();
        else if (name == u"--signature")
            request.signature = value;
        else if (name == u"--public-key")
            request.publicKey = update_bundle::publicKeyFromHex(value).value_or(QByteArray());
        else if (name == u"--data-dir")
            request.dataFolder = value;
        else {
            *error = QStringLiteral("unknown option ") + name;
            return std::nullopt;
        }
    }
    // An unreadable pid arrives here as 0 and a refused key as an empty array. The install path is
    // already cleaned, so "/opt/.." is caught as "/". The data folder may be missing.
    if (request.bundle.isEmpty() || !QDir::isAbsolutePath(request.installFolder) || request.installFolder == u"/"
        || request.program.isEmpty() || QDir::isAbsolutePath(request.program) || request.program.contains(u"..")
        || request.pid <= 0 || request.signature.isEmpty() || request.publicKey.isEmpty()) {
        *error = QStringLiteral("usage: varnoset-update-helper --bundle FILE --install DIR --program NAME --pid N "
                                "--signature BASE64 --public-key HEX [--data-dir DIR]");
        return std::nullopt;
    }
    return request;
}

} // namespace update_helper
