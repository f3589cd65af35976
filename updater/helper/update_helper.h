#pragma once
// varnoset-update-helper: replaces an install folder with a signed bundle once the program that
// started it has ended, and starts the program again. The bundle's signature is checked on the
// file it then unpacks; the new install is unpacked beside the old one and swapped in with one
// rename; whatever fails, the old install is what stays (or is swapped back) and is started.
// Each run appends its steps to logs/update.log in the data folder.

#include "updater/helper/helper_request.h"

namespace update_helper {

// The helper's whole run; its exit code (0 when the new install was started).
int run(const Request &request);

} // namespace update_helper
