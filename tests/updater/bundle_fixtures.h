#pragma once
// Fixture installs and bundles for the updater's tests: a folder whose program is a small script
// that appends its version to a file, bundles of such folders, and bundles written entry by entry
// (paths and links no honest bundle holds).

#include "updater/bundle/bundle_archive.h"
#include "updater/bundle/bundle_signature.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <vector>

namespace updater_test {

// The program "varnoset" of a fixture install: appends `version` to $VARNOSET_TEST_VERSION_OUT.
inline void writeProgram(const QString &folder, const QString &version)
{
    QDir().mkpath(folder);
    QFile program(QDir(folder).filePath(QStringLiteral("varnoset")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\necho " + version.toUtf8() + " >> \"$VARNOSET_TEST_VERSION_OUT\"\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("data")));
    QFile data(QDir(folder).filePath(QStringLiteral("data/version.txt")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(version.toUtf8());
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The base64 signature of a file.
inline QString signFile(const QString &path, const QByteArray &secretKey)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return update_bundle::signBundle(file, secretKey).value_or(QString());
}

struct RawEntry {
    std::string path;
    enum Kind { file, folder, symlink, hardlink, fifo } kind = file;
    std::string content; // a file's bytes, a link's target
};

// A gzip-compressed tar holding exactly these entries, as written.
inline void writeRawBundle(const QString &bundlePath, const std::vector<RawEntry> &entries)
{
    archive *out = archive_write_new();
    archive_write_add_filter_gzip(out);
    archive_write_set_format_pax_restricted(out);
    ASSERT_EQ(archive_write_open_filename(out, QFile::encodeName(bundlePath).constData()), ARCHIVE_OK);
    for (const RawEntry &raw : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, raw.path.c_str());
        switch (raw.kind) {
        case RawEntry::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, la_int64_t(raw.content.size()));
            break;
        case RawEntry::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case RawEntry::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, raw.content.c_str());
            break;
        case RawEntry::hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_hardlink(entry, raw.content.c_str());
            break;
        case RawEntry::fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            archive_entry_set_perm(entry, 0644);
            break;
        }
        ASSERT_EQ(archive_write_header(out, entry), ARCHIVE_OK) << raw.path;
        if (raw.kind == RawEntry::file && !raw.content.empty())
            archive_write_data(out, raw.content.data(), raw.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(out);
    archive_write_free(out);
}

inline const std::string kScriptV2 = "#!/bin/sh\necho 2.0.0 >> \"$VARNOSET_TEST_VERSION_OUT\"\n";

} // namespace updater_test
