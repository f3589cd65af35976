#pragma once
// The goal editor's form and what it sends: the target and the date a type needs, and the texts
// when they are missing. Pure, so the dialog only wires fields to it.

#include "app/models/goal.h"
#include "app/models/view_state_values.h"
#include "toolkit/time/local_date.h"

#include <variant>

namespace goals {

struct GoalFormErrors {
    std::optional<QString> targetValue; // "Enter a target value"
    std::optional<QString> targetDate;  // "Choose a target date"
    friend bool operator==(const GoalFormErrors &, const GoalFormErrors &) = default;
};

// The request for the form, or the errors that keep it from being sent. The title must not be
// blank (the button is off then); a blank title gives no request and no errors.
[[nodiscard]] std::variant<models::CreateGoalRequest, GoalFormErrors>
goalRequestOf(const models::FormDraftSnapshot &form, const std::optional<QString> &parentId,
              const toolkit::time::Timestamp &now);

// The day the date picker opens on: the chosen one (or today + 30 without one), held inside
// today .. today + 3,650 so an old draft cannot open it out of range.
[[nodiscard]] toolkit::time::LocalDate goalPickerStart(const std::optional<toolkit::time::Timestamp> &chosen,
                                                       const toolkit::time::LocalDate &today);
inline constexpr int kGoalDateRangeDays = 3650;

// Whether closing the dialog keeps the form as a draft.
[[nodiscard]] bool keepsGoalDraft(const models::FormDraftSnapshot &form);

} // namespace goals
