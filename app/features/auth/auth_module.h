#pragma once
// The auth feature's one entry: the sign-in routes "/login" and "/register".

namespace toolkit::state {
class Container;
}

namespace auth {

// Called once at start-up; calling it again changes nothing.
void registerModule();

// The container the sign-in pages are built over: the main window's, handed in by its root once
// it exists. Until then a page is built empty.
void setScreenContainer(toolkit::state::Container *container);

} // namespace auth
