/*
 * Works out the pill's completion, fraction and text, and keeps the last counts to spot the step
 * into completion.
 */
#include "app/components/motion/state/progress_pill_rules.h"

#include <algorithm>

namespace motion {

bool isComplete(int done, int total)
{
    return total > 0 && done >= total;
}

qreal progressFraction(int done, int total)
{
    if (total <= 0)
        return 0;
    return std::clamp(qreal(done) / total, 0.0, 1.0);
}

QString progressText(int done, int total)
{
    return QStringLiteral("%1 of %2").arg(done).arg(total);
}

bool PillCelebration::update(int done, int total)
{
    const std::optional<Inputs> previous = m_previous;
    m_previous = Inputs{done, total};
    // From 4 of 5 to 5 of 5 celebrates; from 5 of 6 to 5 of 5 does not.
    return previous && isComplete(done, total) && !isComplete(previous->done, previous->total)
        && previous->done < done;
}

} // namespace motion
