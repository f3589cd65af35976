/*
 * Checks the goal form and turns it into a create request, and decides where the date picker opens
 * and whether a draft is worth keeping. The current time and day are passed in, so results depend
 * only on the arguments.
 */
#include "app/features/goals/state/goal_editor_rules.h"

namespace goals {

using toolkit::time::LocalDate;

std::variant<models::CreateGoalRequest, GoalFormErrors>
goalRequestOf(const models::FormDraftSnapshot &form, const std::optional<QString> &parentId,
              const toolkit::time::Timestamp &now)
{
    const QString title = form.title.trimmed();
    // Callers must tell the outcomes apart by the variant's alternative: empty errors still mean
    // that no request was made.
    if (title.isEmpty())
        return GoalFormErrors{};
    GoalFormErrors errors;
    std::optional<double> target;
    if (form.goalType == QStringLiteral("percentage")) {
        target = 100;
    } else if (form.goalType == QStringLiteral("currency") || form.goalType == QStringLiteral("numeric")) {
        bool ok = false;
        const double value = form.targetValue.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value) || value <= 0)
            errors.targetValue = QStringLiteral("Enter a target value");
        else
            target = value;
    }
    const bool deadline = form.goalType == QStringLiteral("deadline");
    if (deadline && !form.targetDate)
        errors.targetDate = QStringLiteral("Choose a target date");
    if (errors.targetValue || errors.targetDate)
        return errors;
    models::CreateGoalRequest request;
    request.title = title;
    const QString description = form.description.trimmed();
    if (!description.isEmpty())
        request.description = description;
    request.goalType = form.goalType;
    request.status = QStringLiteral("active");
    request.targetValue = target;
    // Whatever the type: a unit typed before switching is still sent.
    const QString unit = form.unit.trimmed();
    if (!unit.isEmpty())
        request.unit = unit;
    // A date chosen before switching to another type is left out, unlike the unit above.
    if (deadline) {
        request.targetDate = form.targetDate;
        request.startDate = now;
    }
    request.parentGoalId = parentId;
    return request;
}

LocalDate goalPickerStart(const std::optional<toolkit::time::Timestamp> &chosen, const LocalDate &today)
{
    const std::int64_t first = today.daysSinceEpoch();
    const std::int64_t last = first + kGoalDateRangeDays;
    // With no choice this is today + 30. A draft dated 40 days ago opens on today, and one 5,000
    // days ahead on today + 3,650.
    const std::int64_t wanted = chosen ? LocalDate::of(*chosen).daysSinceEpoch() : first + 30;
    return LocalDate::fromDaysSinceEpoch(std::clamp(wanted, first, last));
}

bool keepsGoalDraft(const models::FormDraftSnapshot &form)
{
    // Only these two texts count: a form with just a type, target, unit or date is not kept.
    return !form.title.trimmed().isEmpty() || !form.description.trimmed().isEmpty();
}

} // namespace goals
