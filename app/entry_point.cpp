#include "app/app_export.h"
#include "app/boot/boot.h"
#include "app/crash/crash_reporting.h"
#include "app/shell/feature_modules.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/entry_point.h"

#include <QString>
#include <QStringList>

#include <type_traits>

static_assert(std::is_same_v<decltype(&varnoset_app_main), toolkit::engine::AppMainFunction>);

extern "C" VARNOSET_APP_EXPORT int varnoset_app_main(toolkit::engine::Engine *engine, int argc,
                                                     const char *const *argv)
{
    // First, so that everything after it reaches the crash reports.
    crash::startCrashReporting();
    shell::registerFeatureModules();
    boot::BootEnvironment environment;
    for (int i = 0; i < argc; ++i)
        environment.arguments << QString::fromUtf8(argv[i]);
    // The boot goes on from the event loop; it never throws.
    toolkit::async::runDetached(boot::bootApplication(engine, std::move(environment)),
                                QStringLiteral("[BOOT] start"));
    return 0;
}
