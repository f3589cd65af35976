#include "app/core/platform/package_info.h"

#include <QCoreApplication>

#ifndef VARNOSET_VERSION
#define VARNOSET_VERSION ""
#endif

namespace platform {

PackageInfo installedPackageInfo()
{
    static const PackageInfo info = [] {
        const QString named = QCoreApplication::applicationVersion();
        return PackageInfo{named.isEmpty() ? QStringLiteral(VARNOSET_VERSION) : named};
    }();
    return info;
}

} // namespace platform
