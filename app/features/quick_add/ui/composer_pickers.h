#pragma once
// What the composer's goal chip opens: the goal menu (`goalMenuOptions`).

#include "app/features/quick_add/state/capture_bar_state.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/models/goal.h"

#include <QCoroTask>

namespace quick_add_ui {

// "No goal" (the empty key) first, then each goal with its icon and colour.
[[nodiscard]] QList<overlay::MenuOption> goalMenuOptions(const QList<models::Goal> &goals);

// The goal chosen ("No goal" is none); none when dismissed.
QCoro::Task<std::optional<std::optional<QString>>> pickGoal(QWidget *context, QRectF anchor,
                                                            QList<models::Goal> goals,
                                                            std::optional<QString> current);

} // namespace quick_add_ui
