#pragma once
// The attachments feature's one entry: what an account leaves on this machine (its downloads,
// the pictures fetched for it) goes with the account's data at sign-in and sign-out.

namespace attachments {

void registerModule();

} // namespace attachments

// ---- what the features above may use of this one -------------------------------------
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/state/attachment_units.h"
#include "app/features/attachments/state/image_preparation.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/attachments/ui/attachment_platform.h"
#include "app/features/attachments/ui/attachments_section.h"
#include "app/features/attachments/ui/attachments_sheet.h"
#endif
