/*
 * Builds the sentences for a bulk action's outcome from counts and word forms, with the partial
 * failure text handing over to the total failure text when nothing succeeded.
 */
#include "app/features/task_actions/state/bulk_messages.h"

namespace task_actions {

namespace {

QString counted(const QString &noun, int count)
{
    return count == 1 ? noun : noun + QLatin1Char('s');
}

} // namespace

QString bulkResultMessage(int succeeded, int selected, const QString &pastForm, const QString &noun)
{
    // One success out of three still reads "1 of 3 tasks deleted", because the noun follows the
    // selection.
    const QString nouns = counted(noun, selected);
    if (succeeded == selected)
        return QStringLiteral("%1 %2 %3").arg(selected).arg(nouns, pastForm);
    return QStringLiteral("%1 of %2 %3 %4").arg(succeeded).arg(selected).arg(nouns, pastForm);
}

QString bulkFailureMessage(const QString &verb, int count, const QString &noun)
{
    return QStringLiteral("Could not %1 the %2. Try again.").arg(verb, counted(noun, count));
}

QString partialFailureMessage(int failed, int total, const QString &verb, const QString &pastForm,
                              const QString &noun)
{
    // One failure out of one gives "Could not move the task. Try again." with no counts.
    if (failed == total)
        return bulkFailureMessage(verb, total, noun);
    return QStringLiteral("%1 of %2 %3 could not be %4. Try again.")
        .arg(failed)
        .arg(total)
        .arg(counted(noun, total), pastForm);
}

} // namespace task_actions
