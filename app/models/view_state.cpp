/*
 * Defines the four field-table records of the header and writes printing and hashing by hand for
 * the values without such a table. A quick-add slot can point to an earlier slot, so its equality,
 * printing and hash each recurse along that chain and end where no earlier slot is held.
 */
#include "app/models/view_state.h"

MODELS_DEFINE_RECORD(models::GoalCelebration);
MODELS_DEFINE_RECORD(models::MemoriesHistoryState);
MODELS_DEFINE_RECORD(models::OnboardingState);
MODELS_DEFINE_RECORD(models::InScreenFindState);

namespace models {

QString toString(const DeleteConfirmCopy &copy)
{
    return QStringLiteral("DeleteConfirmCopy(") + copy.title + QStringLiteral(" / ") + copy.message
           + QLatin1Char(')');
}

std::size_t qHash(const DeleteConfirmCopy &copy, std::size_t seed)
{
    return hashCombine(hashCombine(seed, qHash(copy.title)), qHash(copy.message));
}

QString toString(const GoogleSyncStatus &status)
{
    return QStringLiteral("GoogleSyncStatus(") + enumPrinted(status.state) + QStringLiteral(", ")
           + detail::printValue(status.message) + QLatin1Char(')');
}

std::size_t qHash(const GoogleSyncStatus &status, std::size_t seed)
{
    return hashCombine(hashCombine(seed, Codec<GoogleSyncState>::hash(status.state)),
                       detail::hashValue(status.message));
}

const QuickAddDateSlot &QuickAddDateSlot::empty()
{
    // Built on the first call and shared by the later ones, so callers get a reference to one
    // constant object.
    static const QuickAddDateSlot slot;
    return slot;
}

bool operator==(const QuickAddDateSlot &a, const QuickAddDateSlot &b)
{
    if (a.dateTime != b.dateTime || a.hasTime != b.hasTime || a.isDefault != b.isDefault)
        return false;
    if (a.beforeNlp == b.beforeNlp) // the same earlier slot, or neither has one
        return true;
    // Two different pointers reach this line, so at most one is null. One null makes the slots
    // unequal; two set ones are compared by content, one step further down the chain.
    return a.beforeNlp && b.beforeNlp && *a.beforeNlp == *b.beforeNlp;
}

QString toString(const QuickAddDateSlot &slot)
{
    return QStringLiteral("QuickAddDateSlot(") + detail::printValue(slot.dateTime)
           + QStringLiteral(", hasTime: ") + Codec<bool>::print(slot.hasTime)
           + QStringLiteral(", isDefault: ") + Codec<bool>::print(slot.isDefault)
           + QStringLiteral(", beforeNlp: ")
           + (slot.beforeNlp ? toString(*slot.beforeNlp) : QStringLiteral("null"))
           + QLatin1Char(')');
}

std::size_t qHash(const QuickAddDateSlot &slot, std::size_t seed)
{
    std::size_t h = hashCombine(seed, detail::hashValue(slot.dateTime));
    h = hashCombine(h, Codec<bool>::hash(slot.hasTime));
    h = hashCombine(h, Codec<bool>::hash(slot.isDefault));
    // Hashes the earlier slot's content and not its pointer, because equal slots held by different
    // pointers must hash alike.
    return hashCombine(h, slot.beforeNlp ? qHash(*slot.beforeNlp, 1) : 0);
}

} // namespace models
