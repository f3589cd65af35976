#pragma once
// A view's first show: work that reads inputs and units, registers listeners and schedules
// after-frame work runs once, when the view is first shown, never again on later shows.

#include <functional>

class QWidget;

namespace lifecycle {

// Runs `work` when `view` is first shown (at once when it is already visible).
void onFirstShow(QWidget *view, std::function<void()> work);

} // namespace lifecycle
