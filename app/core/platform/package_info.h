#pragma once
// What the platform says about the installed application: the version it was built as.

#include <QString>

namespace platform {

struct PackageInfo {
    QString version;
};

// Read once per run: the version the runner names, otherwise the one this build was made as.
[[nodiscard]] PackageInfo installedPackageInfo();

} // namespace platform
