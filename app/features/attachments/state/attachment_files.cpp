/*
 * Turns an attachment's fields into what its row shows and into a place on disk. The helpers at
 * the top measure and cut text by UTF-8 bytes for safeFileName, and DownloadFolder::pathFor puts
 * both the attachment's id and its file name through safeFileName to build a path. The private
 * folder is made by the first pathFor call, so root() stays empty until then. isRefusedToOpen also
 * looks at the content, so it has to run once the file is on disk and before anything opens it.
 */
#include "app/features/attachments/state/attachment_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <stdexcept>

namespace attachments {

namespace {

// QString::number keeps to the C locale, so the decimal mark is a point whatever the user's
// language.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

qsizetype utf8Length(const QString &text)
{
    return text.toUtf8().size();
}

// trimmed() takes white space off both ends, then the pattern takes a mixed run of dots and spaces
// off the end: " a. . " becomes "a".
QString trimTrailing(QString text)
{
    static const QRegularExpression trailing(QStringLiteral("[. ]+$"));
    return text.trimmed().remove(trailing);
}

// Whole code points (a surrogate pair stays together) whose UTF-8 fits in `bytes`.
QString cutToUtf8(const QString &text, qsizetype bytes)
{
    QString out;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString point = text.mid(i, pair ? 2 : 1);
        const qsizetype length = utf8Length(point);
        // Stopping at the first code point that doesn't fit keeps the result a prefix: "ééa" with
        // 3 bytes gives "é", although the later "a" would still fit.
        if (used + length > bytes)
            break;
        out += point;
        used += length;
        if (pair)
            ++i;
    }
    return out;
}

} // namespace

// A unit starts exactly at its power of 1024: 1023 stays in bytes, 1536 gives "1.5 KB" and 1572864
// gives "1.5 MB".
QString formatFileSize(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" B");
    if (n < 1048576)
        return oneDecimal(double(n) / 1024.0) + QStringLiteral(" KB");
    if (n >= 1073741824)
        return oneDecimal(double(n) / 1073741824.0) + QStringLiteral(" GB");
    return oneDecimal(double(n) / 1048576.0) + QStringLiteral(" MB");
}

QString formatFileSize(const models::Attachment &attachment)
{
    return formatFileSize(attachment.sizeBytes);
}

QString safeFileName(const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    static const QRegularExpression forbidden(QStringLiteral("[<>:\"|?*/\\\\\\x{0000}-\\x{001F}\\x{007F}]"));
    static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // split gives at least one element even for an empty name, so constLast has one to take.
    QString safe = name.split(separators).constLast();
    // Has to come before the replacement below, which would turn the colon into "_" and keep the
    // letter: "C:a?.txt" becomes "a?.txt" here and "a_.txt" next.
    safe.remove(drive);
    safe.replace(forbidden, QStringLiteral("_"));
    safe = trimTrailing(safe);
    // An extension of up to 20 bytes, its dot included, is kept; a longer one is cut like the rest
    // of the name. 300 letters and ".pdf" become 196 letters and ".pdf", 200 bytes together.
    if (utf8Length(safe) > 200) {
        const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
        QString extension = dot >= 0 ? safe.mid(dot) : QString();
        if (extension.isEmpty() || utf8Length(extension) >= 21)
            extension.clear();
        const QString stem = extension.isEmpty() ? safe : safe.left(dot);
        safe = cutToUtf8(stem, 200 - utf8Length(extension)) + extension;
    }
    // The cut can leave a dot or a space at the end, so the name is trimmed again before the test
    // for an empty one.
    safe = trimTrailing(safe);
    if (safe.isEmpty())
        return QStringLiteral("attachment");
    // Just the part before the first dot is compared: "aux.tar.gz" becomes "aux_.tar.gz", while
    // "auxiliary.txt" stays. This comes after trimming and cutting because those can produce a
    // reserved name, as "con ." does.
    const qsizetype firstDot = safe.indexOf(QLatin1Char('.'));
    const qsizetype partEnd = firstDot >= 0 ? firstDot : safe.size();
    if (reserved.match(safe.left(partEnd)).hasMatch())
        safe.insert(partEnd, QLatin1Char('_'));
    return safe;
}

// The colon is there even when both parts are absent, and an absent id gives the same key as an
// empty one.
QString attachmentUploadKey(const std::optional<QString> &kind, const std::optional<QString> &id)
{
    return kind.value_or(QString()) + QLatin1Char(':') + id.value_or(QString());
}

bool isImageAttachment(const models::Attachment &attachment)
{
    return attachment.mimeType.startsWith(QLatin1String("image/"));
}

// The MIME type decides before the name does: an "image/png" called "a.zip" gets the image icon.
FileType attachmentFileType(const models::Attachment &attachment)
{
    const QString name = attachment.originalFilename;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Without a dot the extension is empty, matches none of the lists and ends at the generic
    // icon. "Plan.DOCX" is compared as "docx".
    const QString extension = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    const auto is = [&](std::initializer_list<const char *> list) {
        for (const char *e : list)
            if (extension == QLatin1String(e))
                return true;
        return false;
    };
    const QColor grey(0x8A9199);
    if (isImageAttachment(attachment))
        return {QStringLiteral("image"), QColor(0x8E6B8E)};
    if (attachment.mimeType == QLatin1String("application/pdf"))
        return {QStringLiteral("picture_as_pdf"), QColor(0xB0432A)};
    if (is({"doc", "docx"}))
        return {QStringLiteral("description"), QColor(0x3E5766)};
    if (is({"xls", "xlsx"}))
        return {QStringLiteral("table_chart"), QColor(0x7A8560)};
    if (is({"ppt", "pptx"}))
        return {QStringLiteral("slideshow"), QColor(0xC79472)};
    if (is({"zip", "rar", "7z"}))
        return {QStringLiteral("folder_zip"), grey};
    if (is({"mp3", "wav", "aac"}))
        return {QStringLiteral("audio_file"), grey};
    if (is({"mp4", "avi", "mov"}))
        return {QStringLiteral("video_file"), grey};
    return {QStringLiteral("insert_drive_file"), grey};
}

// ---- the download folder --------------------------------------------------------------------

DownloadFolder::DownloadFolder(QString cacheRoot) : m_cacheRoot(std::move(cacheRoot)) {}

// Defined here, where QTemporaryDir is a complete type: the header just declares it, and
// unique_ptr needs the full type to delete it. Deleting it removes the folder with its contents.
DownloadFolder::~DownloadFolder() = default;

QString DownloadFolder::root() const
{
    return m_dir ? m_dir->path() : QString();
}

// Makes folders but not the file itself: id "42" with the name "x/b.pdf" gives 42/b.pdf under
// root().
QString DownloadFolder::pathFor(const models::Attachment &attachment)
{
    if (!m_dir) {
        const QString base = (m_cacheRoot.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                  : m_cacheRoot)
                             + QStringLiteral("/downloads");
        if (!QDir().mkpath(base))
            throw std::runtime_error("cannot make the downloads folder");
        // What an earlier run left (it ended without tidying up) goes now, once a run: a later
        // folder of this run (another window's, the next account's) leaves the others alone.
        static QSet<QString> tidied;
        // The set is shared by the DownloadFolder objects of this process and keyed by the base
        // path, so the sweep of a base comes before this run's first folder there.
        if (!tidied.contains(base)) {
            tidied.insert(base);
            for (const QFileInfo &left : QDir(base).entryInfoList({QStringLiteral("run-*")},
                                                                  QDir::Dirs | QDir::NoDotAndDotDot))
                QDir(left.absoluteFilePath()).removeRecursively();
        }
        // Made 0700 by mkdtemp: other users of the machine see nothing of it.
        m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/run-XXXXXX"));
        if (!m_dir->isValid()) {
            // Dropped so that m_dir is set only for a usable folder; the next pathFor then tries
            // again.
            m_dir.reset();
            throw std::runtime_error("cannot make the private downloads folder");
        }
    }
    // An id such as ".." becomes "attachment" and can't lead out of the private folder. With ids 1
    // and 2, two files named "a.pdf" stay apart.
    const QString folder = m_dir->path() + QLatin1Char('/') + safeFileName(attachment.id);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the attachment's download folder");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QLatin1Char('/') + safeFileName(attachment.originalFilename);
}

// Building the unit touches no disk. Holders share the object, so its folder goes when the last
// shared_ptr does.
const toolkit::state::ComputedUnit<std::shared_ptr<DownloadFolder>> downloadFolderProvider(
    QStringLiteral("downloadFolderProvider"), toolkit::state::Life::Kept,
    [](toolkit::state::Ref) { return std::make_shared<DownloadFolder>(); });

bool isRefusedToOpen(const QString &path)
{
    static const std::array<const char *, 12> refused{
        "application/x-executable",    "application/x-sharedlib",
        "application/x-shellscript",   "application/x-desktop",
        "application/vnd.appimage",    "application/x-iso9660-appimage",
        "application/x-ms-dos-executable", "application/x-msdownload",
        "application/x-pie-executable", "application/x-elf",
        "application/x-perl",          "application/x-ruby",
    };
    static const std::array<const char *, 4> refusedNames{".desktop", ".appimage", ".sh", ".run"};
    // Only the last path component counts, in lower case, so "Setup.SH" is refused before its
    // content is looked at.
    const QString lower = QFileInfo(path).fileName().toLower();
    for (const char *suffix : refusedNames)
        if (lower.endsWith(QLatin1String(suffix)))
            return true;
    const QMimeDatabase database;
    // Name and content can disagree, so the type is asked for three ways: by both, by the name
    // alone and by the content alone. One refused answer is enough, which catches a "#!/bin/sh"
    // script called "photo.png".
    for (const QMimeDatabase::MatchMode mode :
         {QMimeDatabase::MatchDefault, QMimeDatabase::MatchExtension, QMimeDatabase::MatchContent}) {
        const QMimeType type = database.mimeTypeForFile(path, mode);
        // inherits also matches derived types, so a subtype of a listed one is refused too.
        for (const char *name : refused)
            if (type.inherits(QLatin1String(name)))
                return true;
        // Python, Perl, JavaScript and other scripts, whatever their name.
        if (type.name().startsWith(QLatin1String("text/x-")) && type.inherits(QStringLiteral("application/x-executable")))
            return true;
    }
    return false;
}

} // namespace attachments
