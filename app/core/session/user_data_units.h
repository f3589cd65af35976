#pragma once
// Nothing of one user survives into the next user's session: each feature's module names the
// units that hold a user's data, once at start-up, and the sign-in and sign-out reset invalidates
// them in their order.

#include "toolkit/state/state.h"

#include <vector>

namespace session {

// Units are reset by position (1 to 64); adding a unit again changes nothing.
void registerUserDataUnit(int position, const toolkit::state::UnitBase &unit);

// Every registered unit in reset order (by position, then by registration).
struct UserDataUnit {
    int position;
    const toolkit::state::UnitBase *unit;
};
[[nodiscard]] std::vector<UserDataUnit> userDataUnits();

} // namespace session
