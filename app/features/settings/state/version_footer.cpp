/*
 * Provides the default source of the package's information as a kept provider, and composes the
 * version footer's text.
 */
#include "app/features/settings/state/version_footer.h"

namespace settings {

namespace ts = toolkit::state;

const ts::NotifierUnit<PackageInfoSourceNotifier> packageInfoSourceProvider(QStringLiteral("packageInfoSourceProvider"),
                                                                            ts::Life::Kept);

std::shared_ptr<const PackageInfoSource> PackageInfoSourceNotifier::build()
{
    // Building only wraps the lookup; installedPackageInfo() runs each time the source is called.
    return std::make_shared<const PackageInfoSource>([]() -> QCoro::Task<PackageInfo> { co_return installedPackageInfo(); });
}

QString versionFooterText(const QString &version)
{
    return QStringLiteral("Varnoset ") + version;
}

} // namespace settings
