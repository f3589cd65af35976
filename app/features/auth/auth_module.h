#pragma once
// The auth feature's one entry: its routes.

namespace toolkit::state {
class Container;
}

namespace auth {

// "/profile" and "/profile/sessions".
void registerModule();

// The container the account screens read; the window's root sets it once before routing.
void setAccountScreensContainer(toolkit::state::Container *container);

} // namespace auth
