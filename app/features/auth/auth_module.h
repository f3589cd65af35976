#pragma once
// The auth feature's one entry: its routes "/login", "/register", "/profile" and
// "/profile/sessions".

namespace auth {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace auth
