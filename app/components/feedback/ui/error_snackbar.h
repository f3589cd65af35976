#pragma once
// Runs an action and shows its failure as one toast, even when the screen that started it has
// gone meanwhile: the toast unit is read before the first wait. The failure never reaches the
// caller.

#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

namespace feedback::ErrorSnackbar {

QCoro::Task<> guard(QWidget *context, toolkit::state::Container &container,
                    std::function<QCoro::Task<>()> action);

} // namespace feedback::ErrorSnackbar
