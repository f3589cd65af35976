#pragma once
// The version line that closes the settings screen: the application's version, asked of the
// platform when the footer first shows and kept for the run. Until it arrives the footer draws
// nothing; a footer gone before the answer stores nothing.

#include "app/core/platform/package_info.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace settings {

using platform::PackageInfo;

// How the footer asks for the package information; tests hold the answer back or fail it.
using PackageInfoSource = std::function<QCoro::Task<PackageInfo>()>;

class PackageInfoSourceNotifier final : public toolkit::state::Notifier<std::shared_ptr<const PackageInfoSource>> {
public:
    void set(PackageInfoSource source) { setState(std::make_shared<const PackageInfoSource>(std::move(source))); }

protected:
    std::shared_ptr<const PackageInfoSource> build() override;
};

extern const toolkit::state::NotifierUnit<PackageInfoSourceNotifier> packageInfoSourceProvider;

using platform::installedPackageInfo;

// "Varnoset " and the version, as given.
[[nodiscard]] QString versionFooterText(const QString &version);

inline const QString kPackageInfoFailedLog = QStringLiteral("[SettingsVersionFooter] Package info load failed: ");

} // namespace settings
