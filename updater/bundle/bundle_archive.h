#pragma once
// The install bundle's archive: a gzip-compressed tar of the install folder's contents, written by
// the release tool and unpacked by the update helper.

#include <QString>

namespace update_bundle {

// Packs the contents of `folder` (files, folders and symbolic links, paths relative to it) into
// `bundlePath`, replaced only once complete. False with the reason on failure.
[[nodiscard]] bool writeBundle(const QString &folder, const QString &bundlePath, QString *error);

// Unpacks the bundle read from `fd` (from where it stands) into `destination`, which must not
// exist yet. Only regular files, folders and links are taken, each inside the destination: an
// absolute path, a ".." step, a symbolic link whose target leads outside, a hard link to
// something outside or any other kind of entry refuses the whole bundle. Permissions are kept
// without set-id bits; owners are not. On failure the destination may hold some of the bundle.
// Works from inside the destination, so it changes the process's working folder while it runs.
[[nodiscard]] bool extractBundle(int fd, const QString &destination, QString *error);

} // namespace update_bundle
