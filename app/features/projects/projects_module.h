#pragma once
// The projects feature's one entry: the "projects" change key, the silent refresh of the project
// list, and that list in the user-data reset; and the success notice with "View" that other
// features' creates show.

#include <QString>

#include <functional>

namespace toolkit::state {
class Container;
}

namespace projects {

// Success tone, "View" running `onView`, 4 seconds.
void showSuccessToastWithView(toolkit::state::Container &container, const QString &message,
                              std::function<void()> onView);

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace projects
