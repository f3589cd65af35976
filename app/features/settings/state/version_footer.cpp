#include "app/features/settings/state/version_footer.h"

#include <QCoreApplication>

#ifndef VARNOSET_VERSION
#define VARNOSET_VERSION ""
#endif

namespace settings {

namespace ts = toolkit::state;

const ts::NotifierUnit<PackageInfoSourceNotifier> packageInfoSourceProvider(QStringLiteral("packageInfoSourceProvider"),
                                                                            ts::Life::Kept);

PackageInfo installedPackageInfo()
{
    static const PackageInfo info = [] {
        // The runner may name its own version; otherwise the one this build was made as.
        const QString named = QCoreApplication::applicationVersion();
        return PackageInfo{named.isEmpty() ? QStringLiteral(VARNOSET_VERSION) : named};
    }();
    return info;
}

std::shared_ptr<const PackageInfoSource> PackageInfoSourceNotifier::build()
{
    return std::make_shared<const PackageInfoSource>([]() -> QCoro::Task<PackageInfo> { co_return installedPackageInfo(); });
}

QString versionFooterText(const QString &version)
{
    return QStringLiteral("Varnoset ") + version;
}

} // namespace settings
