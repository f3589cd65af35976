/*
 * Carries out the four release commands, each working on files named by its options. run turns the
 * arguments into an option map and picks one command; a failing step throws, and run prints the
 * message and returns 1. The commands hand over through files: keygen's secret key is read by
 * sign, bundle's archive is signed into a .sig file beside it, and publish needs both the archive
 * and that .sig. So the order is keygen once, then bundle, sign and publish for a release.
 */
#include "tools/release/release_tool.h"

#include "updater/bundle/bundle_archive.h"
#include "updater/bundle/bundle_signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace release_tool {

namespace {

using Options = QMap<QString, QString>;

// Lets the helpers build messages as QString while run needs only one handler, for std::exception.
class Failure final : public std::runtime_error {
public:
    explicit Failure(const QString &message) : std::runtime_error(message.toStdString()) {}
};

Options optionsOf(const QStringList &arguments)
{
    Options options;
    // Index 0 is the program and 1 the command, so options start at 2 and go in pairs. The next
    // argument is taken as the value whatever it looks like, and a repeated option keeps the last
    // one.
    for (qsizetype i = 2; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        if (!name.startsWith(QLatin1String("--")) || i + 1 >= arguments.size())
            throw Failure(name + QStringLiteral(" needs a value"));
        options.insert(name.mid(2), arguments.at(i + 1));
    }
    return options;
}

// A missing option and one given as an empty text are refused alike.
QString required(const Options &options, const char *name)
{
    const QString value = options.value(QString::fromLatin1(name));
    if (value.isEmpty())
        throw Failure(QStringLiteral("--") + QString::fromLatin1(name) + QStringLiteral(" is required"));
    return value;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at any of these steps leaves an earlier file as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        throw Failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
}

// Made new, for the user alone, before a byte of the key is in it.
void writeSecret(const QString &path, const QByteArray &bytes)
{
    // O_EXCL makes the call fail when the path exists, even as a symbolic link, so an earlier key
    // is not overwritten. The mode is given at creation, which leaves no moment with wider rights.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Failure(QStringLiteral("cannot make ") + path + QStringLiteral(" (it must not exist yet)"));
    // A short write counts as failure, and fsync makes sure the key has reached the disk before
    // success is reported. The descriptor is closed either way, before the throw.
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written)
        throw Failure(QStringLiteral("cannot write ") + path);
}

int keygen(const Options &options, std::FILE *out)
{
    const QString secretPath = required(options, "secret-key");
    const QString publicPath = required(options, "public-key");
    const update_bundle::KeyPair pair = update_bundle::generateKeyPair();
    // The secret goes first because this step refuses an existing path: if it fails, the public
    // key file has not been touched.
    writeSecret(secretPath, pair.secretKey.toHex() + '\n');
    writeFile(publicPath, pair.publicKey.toHex() + '\n');
    std::fprintf(out, "public key %s\n", pair.publicKey.toHex().constData());
    return 0;
}

int bundle(const Options &options, std::FILE *out)
{
    const QString from = required(options, "from");
    const QString bundlePath = required(options, "out");
    QString error;
    if (!update_bundle::writeBundle(from, bundlePath, &error))
        throw Failure(error);
    std::fprintf(out, "bundled %s into %s\n", qPrintable(from), qPrintable(bundlePath));
    return 0;
}

int sign(const Options &options, std::FILE *out)
{
    const QString bundlePath = required(options, "bundle");
    // Undoes what keygen wrote: the line end is trimmed, then the hex digits become bytes.
    const QByteArray secret = QByteArray::fromHex(readFile(required(options, "secret-key")).trimmed());
    QFile file(bundlePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Failure(QStringLiteral("cannot read ") + bundlePath + QStringLiteral(": ") + file.errorString());
    const std::optional<QString> signature = update_bundle::signBundle(file, secret);
    if (!signature)
        throw Failure(QStringLiteral("the secret key or the bundle cannot be read"));
    // publish looks for this same name, the bundle's path plus ".sig", and trims the line end
    // again.
    writeFile(bundlePath + QStringLiteral(".sig"), signature->toLatin1() + '\n');
    std::fprintf(out, "signed %s\n", qPrintable(bundlePath));
    return 0;
}

int publish(const Options &options, std::FILE *out)
{
    const QString dataDir = required(options, "data-dir");
    const QString bundlePath = required(options, "bundle");
    const QString version = required(options, "version");
    const QString platform = options.value(QStringLiteral("platform"), QStringLiteral("linux"));
    // Checked before the name becomes part of a folder and a file name below.
    if (platform != u"linux" && platform != u"windows")
        throw Failure(QStringLiteral("--platform is linux or windows"));
    // Throws when the .sig file is missing, so an unsigned bundle stops here, before anything is
    // made in the data folder.
    const QString signature = QString::fromLatin1(readFile(bundlePath + QStringLiteral(".sig")).trimmed());
    // Only the read error and the digest are used from this reading; the digest goes into the
    // manifest.
    const update_bundle::BundleReading reading = update_bundle::readBundle(bundlePath, QString(), QByteArray());
    if (!reading.readError.isEmpty())
        throw Failure(QStringLiteral("cannot read ") + bundlePath + QStringLiteral(": ") + reading.readError);
    bool rolloutOk = true;
    // The whole text must be a number, so "50%" is refused, while 0 and 100 are both allowed.
    const int rollout = options.value(QStringLiteral("rollout"), QStringLiteral("100")).toInt(&rolloutOk);
    if (!rolloutOk || rollout < 0 || rollout > 100)
        throw Failure(QStringLiteral("--rollout is a whole number from 0 to 100"));

    const QString folder = QDir(dataDir).filePath(QStringLiteral("releases/") + platform + QStringLiteral("/stable"));
    if (!QDir().mkpath(folder))
        throw Failure(QStringLiteral("cannot make ") + folder);
    // Named by its version, so that a client still downloading the last one is not cut off.
    const QString fileName = QStringLiteral("varnoset-") + version + QStringLiteral("-") + platform + QStringLiteral(".tar.gz");
    // Version 1.4.0 for linux gives varnoset-1.4.0-linux.tar.gz.
    const QString target = QDir(folder).filePath(fileName);
    const QString staged = target + QStringLiteral(".partial");
    // QFile::copy does not overwrite, so a .partial left by an interrupted run would make the copy
    // fail.
    QFile::remove(staged);
    // The slow copy happens under the .partial name; the rename within one folder then puts the
    // whole file in place at once. ::rename replaces an existing target, so the same version can
    // be published again.
    if (!QFile::copy(bundlePath, staged)
        || ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(staged);
        throw Failure(QStringLiteral("cannot copy the bundle to ") + target);
    }
    // Written last, when the bundle already has its final name, so the manifest does not point to
    // a file still being copied.
    nlohmann::ordered_json manifest;
    manifest["latest_version"] = version.toStdString();
    manifest["min_supported_version"] =
        options.value(QStringLiteral("min-version"), QStringLiteral("0.0.0")).toStdString();
    manifest["file"] = fileName.toStdString();
    manifest["sha256"] = reading.sha256.toStdString();
    manifest["signature"] = signature.toStdString();
    // Without --notes the key is still there, as null; an empty --notes gives an empty text.
    if (options.contains(QStringLiteral("notes")))
        manifest["notes"] = options.value(QStringLiteral("notes")).toStdString();
    else
        manifest["notes"] = nullptr;
    manifest["rollout_percentage"] = rollout;
    // The server looks at the manifest every few seconds; written whole, so it never reads half.
    writeFile(QDir(folder).filePath(QStringLiteral("manifest.json")), QByteArray::fromStdString(manifest.dump(2)) + '\n');
    std::fprintf(out, "published %s %s in %s\n", qPrintable(platform), qPrintable(version), qPrintable(folder));
    return 0;
}

} // namespace

int run(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    // value(1) gives an empty text when there is no command, which matches none below and ends in
    // the usage line and code 2.
    const QString command = arguments.value(1);
    try {
        // Options are read before the command is looked at, so an option without its value gives
        // code 1 even for an unknown command.
        const Options options = optionsOf(arguments);
        if (command == u"keygen")
            return keygen(options, out);
        if (command == u"bundle")
            return bundle(options, out);
        if (command == u"sign")
            return sign(options, out);
        if (command == u"publish")
            return publish(options, out);
        std::fputs("usage: varnoset-release keygen|bundle|sign|publish [options]\n", err);
        return 2;
    } catch (const std::exception &error) {
        std::fprintf(err, "varnoset-release: %s\n", error.what());
        return 1;
    }
}

} // namespace release_tool
