/*
 * Registers two units as account data under the same number: the download folder and the image
 * viewer's cache.
 */
#include "app/features/attachments/attachments_module.h"

#include "app/components/image_viewer/state/image_cache.h"
#include "app/core/session/user_data_units.h"

namespace attachments {

void registerModule()
{
    session::registerUserDataUnit(3, downloadFolderProvider);
    session::registerUserDataUnit(3, image_viewer::imageCacheProvider);
}

} // namespace attachments
