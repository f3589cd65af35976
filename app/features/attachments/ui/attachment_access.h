#pragma once
// What the rows fetch with: the API's base address and the signed-in user's access token.

#include "toolkit/state/state.h"

#include <QString>

namespace attachments {

[[nodiscard]] QString apiBaseUrlOf(toolkit::state::Container &container);
// "" when nobody is signed in.
[[nodiscard]] QString accessTokenOf(toolkit::state::Container &container);

} // namespace attachments
