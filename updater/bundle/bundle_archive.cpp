/*
 * Packs an install folder into a gzip-compressed tar bundle and unpacks such a bundle into a new
 * folder. writeBundle lists the folder, sorts the paths and streams each entry through libarchive
 * into a QSaveFile, which gets its final name only at the end. extractBundle goes the other way:
 * it makes the destination, enters it, and checks and rewrites each entry's path, link target and
 * permissions before that entry is written. Both return false with `error` set at the first
 * failure, and the owning pointers release the libarchive handles on every return.
 */
#include "updater/bundle/bundle_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace update_bundle {

namespace {

// archive_free fits all the handles used here, whether they read, write or work on the disk.
struct ArchiveDeleter {
    void operator()(archive *a) const { archive_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveDeleter>;

struct EntryDeleter {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

QString archiveError(archive *a, const QString &what)
{
    // libarchive may have no text for an error, and building a message from null must be avoided.
    const char *text = archive_error_string(a);
    return what + QStringLiteral(": ") + (text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error"));
}

// The path's steps with "." dropped; none when it is absolute, empty or steps up.
std::optional<QStringList> insideSteps(const QString &path)
{
    // "./lib//a.so" gives the steps lib and a.so, and "." gives an empty list, which is not the
    // same as none. "a/../b" is refused even though it would end up inside.
    if (path.isEmpty() || path.startsWith(u'/'))
        return std::nullopt;
    QStringList steps;
    for (const QString &step : path.split(u'/', Qt::SkipEmptyParts)) {
        if (step == u".")
            continue;
        if (step == u"..")
            return std::nullopt;
        steps.append(step);
    }
    return steps;
}

// Whether a symbolic link at `entrySteps` pointing at `target` stays inside the root.
bool linkStaysInside(const QStringList &entrySteps, const QString &target)
{
    if (target.isEmpty() || target.startsWith(u'/'))
        return false;
    // Follows the target step by step from the link's folder. For a link at lib/x/l, "../y" goes
    // from lib/x to lib to lib/y and is accepted; "../../../y" has nothing left to drop at its
    // third step and is refused.
    QStringList at = entrySteps;
    // The list must not be empty here; the caller skips the root entry before asking.
    at.removeLast(); // the link's own folder
    for (const QString &step : target.split(u'/', Qt::SkipEmptyParts)) {
        if (step == u".")
            continue;
        if (step == u"..") {
            if (at.isEmpty())
                return false;
            at.removeLast();
        } else {
            at.append(step);
        }
    }
    return true;
}

// Enters a folder for the length of a scope and goes back at its end. The current folder belongs
// to the whole process, so relative paths used by other threads in that time are resolved here
// too.
class WorkingFolder final {
public:
    explicit WorkingFolder(const QString &path) : m_previous(QDir::currentPath()), m_entered(QDir::setCurrent(path)) {}
    ~WorkingFolder()
    {
        if (m_entered)
            QDir::setCurrent(m_previous);
    }
    [[nodiscard]] bool entered() const { return m_entered; }

private:
    // Must stay declared before m_entered: members are set in this order, and the old path has to
    // be read before setCurrent changes it.
    QString m_previous;
    bool m_entered;
};

bool copyData(archive *in, archive *out, QString *error)
{
    while (true) {
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        // Each block comes with its offset in the file, and passing that on keeps the gaps of a
        // sparse file. Anything but OK or the end, even a mere warning, counts as failure.
        const int read = archive_read_data_block(in, &block, &size, &offset);
        if (read == ARCHIVE_EOF)
            return true;
        if (read != ARCHIVE_OK) {
            *error = archiveError(in, QStringLiteral("Reading the bundle failed"));
            return false;
        }
        if (archive_write_data_block(out, block, size, offset) != ARCHIVE_OK) {
            *error = archiveError(out, QStringLiteral("Writing the install failed"));
            return false;
        }
    }
}

} // namespace

// Needs a destination that does not exist in a parent that does, since mkdir makes one level only.
// `fd` is read from its current position and stays the caller's to close. After a later failure
// the partly filled folder remains, and another call with the same destination is refused.
bool extractBundle(int fd, const QString &destination, QString *error)
{
    // exists() follows links and says no for a dangling one, so a link at this path needs its own
    // test.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        *error = destination + QStringLiteral(" exists already");
        return false;
    }
    if (!QDir().mkdir(destination)) {
        *error = QStringLiteral("Could not make ") + destination;
        return false;
    }
    Archive in(archive_read_new());
    archive_read_support_filter_gzip(in.get());
    archive_read_support_format_tar(in.get());
    if (archive_read_open_fd(in.get(), fd, 64 * 1024) != ARCHIVE_OK) {
        *error = archiveError(in.get(), QStringLiteral("The bundle is not an archive"));
        return false;
    }
    Archive out(archive_write_disk_new());
    // The disk writer refuses absolute paths under these flags, so entries must be written by
    // relative path, which is why the destination is made the current folder next.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                  | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS | ARCHIVE_EXTRACT_TIME);
    const WorkingFolder inside(destination);
    if (!inside.entered()) {
        *error = QStringLiteral("Could not enter ") + destination;
        return false;
    }
    while (true) {
        archive_entry *entry = nullptr;
        const int next = archive_read_next_header(in.get(), &entry);
        if (next == ARCHIVE_EOF)
            break;
        if (next != ARCHIVE_OK) {
            *error = archiveError(in.get(), QStringLiteral("Reading the bundle failed"));
            return false;
        }
        const QString path = QString::fromUtf8(archive_entry_pathname(entry));
        const std::optional<QStringList> steps = insideSteps(path);
        if (!steps) {
            *error = QStringLiteral("The bundle holds a path outside the install: ") + path;
            return false;
        }
        // "." or "./" leaves no steps; the folder was already made above.
        if (steps->isEmpty())
            continue; // the root folder itself
        // The entry gets the path built from the checked steps, so what is written is exactly what
        // was checked: "./bin/app" becomes "bin/app".
        const QString relative = steps->join(u'/');
        archive_entry_set_pathname_utf8(entry, relative.toUtf8().constData());
        if (const char *hardlink = archive_entry_hardlink(entry)) {
            // A hard link names another entry from the bundle's root, not from its own folder, so
            // it is checked like a path and not with linkStaysInside.
            const std::optional<QStringList> target = insideSteps(QString::fromUtf8(hardlink));
            if (!target || target->isEmpty()) {
                *error = QStringLiteral("The bundle holds a link outside the install: ") + path;
                return false;
            }
            archive_entry_set_hardlink_utf8(entry, target->join(u'/').toUtf8().constData());
        } else {
            // Regular files and folders need no further check, symbolic links must stay inside,
            // and devices, pipes and sockets end in the default.
            switch (archive_entry_filetype(entry)) {
            case AE_IFREG:
            case AE_IFDIR:
                break;
            case AE_IFLNK:
                if (!linkStaysInside(*steps, QString::fromUtf8(archive_entry_symlink(entry)))) {
                    *error = QStringLiteral("The bundle holds a link outside the install: ") + path;
                    return false;
                }
                break;
            default:
                *error = QStringLiteral("The bundle holds an entry that is no file, folder or link: ") + path;
                return false;
            }
        }
        // No set-id or sticky bits, nothing writable by others.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0755);
        if (archive_write_header(out.get(), entry) != ARCHIVE_OK) {
            *error = archiveError(out.get(), QStringLiteral("Could not unpack ") + path);
            return false;
        }
        // Folders and links have no data to copy. copyData has already set `error` when it fails.
        if (archive_entry_size(entry) > 0 && !copyData(in.get(), out.get(), error))
            return false;
        if (archive_write_finish_entry(out.get()) != ARCHIVE_OK) {
            *error = archiveError(out.get(), QStringLiteral("Could not unpack ") + path);
            return false;
        }
    }
    // Folder times are put in place only at the close, by relative path, so this must run while
    // the destination is still the current folder.
    if (archive_write_close(out.get()) != ARCHIVE_OK) {
        *error = archiveError(out.get(), QStringLiteral("Could not finish the install"));
        return false;
    }
    return true;
}

bool writeBundle(const QString &folder, const QString &bundlePath, QString *error)
{
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists()) {
        *error = folder + QStringLiteral(" is not a folder");
        return false;
    }
    // The bundle takes its name only at commit(); each earlier return drops the temporary file and
    // leaves an older bundle alone. It is opened unbuffered because libarchive writes straight to
    // the handle, past QSaveFile.
    QSaveFile file(bundlePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Could not write ") + bundlePath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    Archive out(archive_write_new());
    archive_write_add_filter_gzip(out.get());
    archive_write_set_format_pax_restricted(out.get());
    if (archive_write_open_fd(out.get(), file.handle()) != ARCHIVE_OK) {
        *error = archiveError(out.get(), QStringLiteral("Could not start the bundle"));
        return false;
    }
    Archive disk(archive_read_disk_new());
    // Sorted, so that the same folder gives the same bundle.
    QStringList paths;
    // Hidden and System bring in dot files and broken links, which would otherwise be left out
    // without notice. Links to folders are not followed, so they are stored as links.
    QDirIterator walk(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths.append(root.relativeFilePath(walk.next()));
    // Sorting also puts a folder before its contents, as "lib" is a prefix of "lib/a.so".
    paths.sort();
    for (const QString &relative : paths) {
        const QString full = root.filePath(relative);
        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        // The source path tells libarchive where to look on disk; the path name set next is what
        // the bundle records, relative to the root.
        archive_entry_copy_sourcepath(entry.get(), QFile::encodeName(full).constData());
        archive_entry_set_pathname_utf8(entry.get(), relative.toUtf8().constData());
        // With -1 and nullptr libarchive looks the file up itself by the source path and fills in
        // type, size, mode and times.
        if (archive_read_disk_entry_from_file(disk.get(), entry.get(), -1, nullptr) != ARCHIVE_OK) {
            *error = archiveError(disk.get(), QStringLiteral("Could not read ") + full);
            return false;
        }
        // Owners are not carried: the helper unpacks as the user who runs it.
        archive_entry_set_uid(entry.get(), 0);
        archive_entry_set_gid(entry.get(), 0);
        // With the ids at 0 and no names, the bundle does not depend on which user made it.
        archive_entry_set_uname(entry.get(), nullptr);
        archive_entry_set_gname(entry.get(), nullptr);
        if (archive_write_header(out.get(), entry.get()) != ARCHIVE_OK) {
            *error = archiveError(out.get(), QStringLiteral("Could not add ") + relative);
            return false;
        }
        // An empty file, a folder or a link is complete with its header.
        if (archive_entry_filetype(entry.get()) == AE_IFREG && archive_entry_size(entry.get()) > 0) {
            QFile source(full);
            if (!source.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("Could not read ") + full + QStringLiteral(": ") + source.errorString();
                return false;
            }
            QByteArray chunk(1 << 16, Qt::Uninitialized);
            qint64 read = 0;
            // Read in pieces of 65536 bytes, so large files are not held in memory. The header has
            // already fixed the size: if the file has grown since, libarchive takes fewer bytes
            // than offered and the mismatch ends the run.
            while ((read = source.read(chunk.data(), chunk.size())) > 0)
                if (archive_write_data(out.get(), chunk.constData(), size_t(read)) != read) {
                    *error = archiveError(out.get(), QStringLiteral("Could not add ") + relative);
                    return false;
                }
            // The loop ends on 0 at the end of the file and on -1 for an error, which must not
            // pass for a complete file.
            if (read < 0) {
                *error = QStringLiteral("Could not read ") + full + QStringLiteral(": ") + source.errorString();
                return false;
            }
        }
    }
    // The close writes the end of the tar and of the gzip stream, so it has to come before
    // commit(); the other way round, a cut-off bundle would get the final name.
    if (archive_write_close(out.get()) != ARCHIVE_OK) {
        *error = archiveError(out.get(), QStringLiteral("Could not finish the bundle"));
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("Could not write ") + bundlePath + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace update_bundle
