/*
 * Instantiates record support for the memory types and turns stored values into displayable ones,
 * with a fallback title or no day when they are unusable.
 */
#include "app/models/memory.h"

MODELS_DEFINE_RECORD(models::MemorySourceItem);
MODELS_DEFINE_RECORD(models::MemoryFeedback);
MODELS_DEFINE_RECORD(models::Memory);
MODELS_DEFINE_RECORD(models::TodayMemoryResponse);
MODELS_DEFINE_RECORD(models::MemoryHistoryResponse);
MODELS_DEFINE_RECORD(models::SuppressedItem);
MODELS_DEFINE_RECORD(models::HiddenDate);

namespace models {

QString suppressedItemTitle(const SuppressedItem &item)
{
    if (!item.title || item.title->trimmed().isEmpty())
        return QStringLiteral("No longer available");
    // Trimming only tests for blankness; the title keeps its own outer spaces.
    return *item.title;
}

std::optional<LocalDate> hiddenDateDay(const HiddenDate &date)
{
    // Checked at 64 bits, before the casts to int could narrow a huge value into a plausible one.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        return std::nullopt;
    // Month 2, day 30 passes the range check and is dropped by isValid(); day 29 passes both.
    const LocalDate day(2000, int(date.month), int(date.day));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace models
