#include "app/app_export.h"
#include "app/shell/feature_modules.h"
#include "app/shell/main_window.h"
#include "toolkit/engine/entry_point.h"

#include <type_traits>

static_assert(std::is_same_v<decltype(&varnoset_app_main), toolkit::engine::AppMainFunction>);

extern "C" VARNOSET_APP_EXPORT int varnoset_app_main(toolkit::engine::Engine *engine, int argc,
                                                     const char *const *argv)
{
    shell::registerFeatureModules();
    return shell::openMainWindow(engine);
}
