#pragma once
// What the item pages ask before they send edits on a way out other than Back (another place
// chosen, the page covered, the window hidden): someone is still signed in (a sign-out drops
// them) and the program is not ending (no loop would carry the request).

namespace toolkit::state {
class Container;
}

namespace people {

[[nodiscard]] bool maySaveOnTheWayOut(toolkit::state::Container &container);

} // namespace people
