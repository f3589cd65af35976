#pragma once
// Looking Back: a memory of earlier days with the items it is about, the user's rating of it, and
// what the user asked not to see again.

#include "app/models/enums/memory_feedback_reason.h"
#include "app/models/enums/memory_feedback_value.h"
#include "app/models/enums/memory_tier.h"
#include "app/models/record.h"

namespace models {

struct MemorySourceItem {
    QString entityType; // "note", "task", "goal", ...
    QString entityId;
    QString title;
    QString snippet;
    Timestamp occurredAt;
    std::optional<qint64> yearsAgo;
    std::optional<qint64> monthsAgo;

    static constexpr std::string_view kRecordName = "MemorySourceItem";
    template<typename Self = MemorySourceItem>
    static constexpr auto fields()
    {
        return FieldTable{
            field("entityType", &Self::entityType, kRequired),
            field("entityId", &Self::entityId, kRequired),
            field("title", &Self::title, kRequired),
            field("snippet", &Self::snippet, kRequired),
            field("occurredAt", &Self::occurredAt, kRequired),
            field("yearsAgo", &Self::yearsAgo),
            field("monthsAgo", &Self::monthsAgo),
        };
    }
    friend bool operator==(const MemorySourceItem &, const MemorySourceItem &) = default;
};

// Also the body of PUT "/memories/" + id + "/feedback".
struct MemoryFeedback {
    MemoryFeedbackValue value = MemoryFeedbackValue::positive;
    std::optional<MemoryFeedbackReason> reason; // with a negative rating

    static constexpr std::string_view kRecordName = "MemoryFeedback";
    template<typename Self = MemoryFeedback>
    static constexpr auto fields()
    {
        return FieldTable{
            field("value", &Self::value, kRequired),
            // A reason this client does not know reads as none, not as a failed rating.
            field("reason", &Self::reason, kNoneWhenBad),
        };
    }
    friend bool operator==(const MemoryFeedback &, const MemoryFeedback &) = default;
};

struct Memory {
    QString id;
    QString localDate; // the user's day the memory was made for, "YYYY-MM-DD"
    MemoryTier tier = MemoryTier::monthsAgo;
    std::optional<qint64> yearsAgo;
    std::optional<qint64> monthsAgo;
    QString headline;
    QString body;
    QString tone; // the server's word, carried as is
    MemorySourceItem hero;
    QList<MemorySourceItem> more;
    std::optional<MemoryFeedback> feedback; // none until rated

    static constexpr std::string_view kRecordName = "Memory";
    template<typename Self = Memory>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("localDate", &Self::localDate, kRequired),
            // A tier this client does not know is the furthest back.
            fallbackField("tier", &Self::tier, 3, kRequired),
            field("yearsAgo", &Self::yearsAgo),
            field("monthsAgo", &Self::monthsAgo),
            field("headline", &Self::headline, kRequired),
            field("body", &Self::body, kRequired),
            field("tone", &Self::tone, kRequired),
            field("hero", &Self::hero, kRequired),
            // One unreadable extra item must not hide the memory.
            field("more", &Self::more, kSkipBadElements),
            // A memory never fails to read for the sake of its rating.
            field("feedback", &Self::feedback, kNoneWhenBad),
        };
    }
    friend bool operator==(const Memory &, const Memory &) = default;
};

// GET "/memories/today".
struct TodayMemoryResponse {
    std::optional<Memory> memory; // none: no memory today

    static constexpr std::string_view kRecordName = "TodayMemoryResponse";
    template<typename Self = TodayMemoryResponse>
    static constexpr auto fields()
    {
        return FieldTable{field("memory", &Self::memory)};
    }
    friend bool operator==(const TodayMemoryResponse &, const TodayMemoryResponse &) = default;
};

// One page of GET "/memories".
struct MemoryHistoryResponse {
    QList<Memory> memories;
    std::optional<QString> nextCursor; // none on the last page

    static constexpr std::string_view kRecordName = "MemoryHistoryResponse";
    template<typename Self = MemoryHistoryResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            // One unreadable memory must not hide the rest of the page.
            field("memories", &Self::memories, kSkipBadElements),
            field("nextCursor", &Self::nextCursor),
        };
    }
    friend bool operator==(const MemoryHistoryResponse &, const MemoryHistoryResponse &) = default;
};

struct SuppressedItem {
    QString entityType;
    QString entityId;
    std::optional<QString> title;

    static constexpr std::string_view kRecordName = "SuppressedItem";
    template<typename Self = SuppressedItem>
    static constexpr auto fields()
    {
        return FieldTable{
            field("entityType", &Self::entityType, kRequired),
            field("entityId", &Self::entityId, kRequired),
            field("title", &Self::title),
        };
    }
    friend bool operator==(const SuppressedItem &, const SuppressedItem &) = default;
};

// A calendar day skipped in every year.
struct HiddenDate {
    qint64 month = 1; // 1 to 12
    qint64 day = 1;

    static constexpr std::string_view kRecordName = "HiddenDate";
    template<typename Self = HiddenDate>
    static constexpr auto fields()
    {
        return FieldTable{
            field("month", &Self::month, kRequired),
            field("day", &Self::day, kRequired),
        };
    }
    friend bool operator==(const HiddenDate &, const HiddenDate &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::MemorySourceItem);
MODELS_DECLARE_RECORD(models::MemoryFeedback);
MODELS_DECLARE_RECORD(models::Memory);
MODELS_DECLARE_RECORD(models::TodayMemoryResponse);
MODELS_DECLARE_RECORD(models::MemoryHistoryResponse);
MODELS_DECLARE_RECORD(models::SuppressedItem);
MODELS_DECLARE_RECORD(models::HiddenDate);

namespace models {

// The title, or "No longer available" when it is missing or blank.
[[nodiscard]] QString suppressedItemTitle(const SuppressedItem &item);

// The day to show a hidden date as: in the leap year 2000, so that 29 February exists; none for a
// month and day that no year has.
[[nodiscard]] std::optional<LocalDate> hiddenDateDay(const HiddenDate &date);

} // namespace models
