#pragma once
// Small state values that one screen or controller keeps and that have a printed form. They are
// never read from or written to JSON.

#include "app/models/enums/google_sync_state.h"
#include "app/models/memory.h"
#include "app/models/record.h"

#include <memory>

namespace models {

// The completed goal that the celebration overlay shows.
struct GoalCelebration {
    QString goalId;
    QString goalTitle;
    QString goalType = QStringLiteral("binary");
    std::optional<double> targetValue;
    std::optional<double> currentValue;
    std::optional<QString> unit;
    std::optional<Timestamp> targetDate;
    Timestamp startDate;   // the goal's start date, or its creation time
    Timestamp completedAt; // the goal's completion time, or the time the overlay was made
    std::optional<qint64> xpEarned; // none until the server's reply to the completion
    bool leveledUp = false;

    static constexpr std::string_view kRecordName = "GoalCelebration";
    template<typename Self = GoalCelebration>
    static constexpr auto fields()
    {
        return FieldTable{
            field("goalId", &Self::goalId),
            field("goalTitle", &Self::goalTitle),
            field("goalType", &Self::goalType),
            field("targetValue", &Self::targetValue),
            field("currentValue", &Self::currentValue),
            field("unit", &Self::unit),
            field("targetDate", &Self::targetDate),
            field("startDate", &Self::startDate),
            field("completedAt", &Self::completedAt),
            field("xpEarned", &Self::xpEarned),
            field("leveledUp", &Self::leveledUp),
        };
    }
    friend bool operator==(const GoalCelebration &, const GoalCelebration &) = default;
};

// The paged list of earlier memories.
struct MemoriesHistoryState {
    QList<Memory> items;
    std::optional<QString> nextCursor; // none when there is no further page
    bool loadingMore = false;

    static constexpr std::string_view kRecordName = "MemoriesHistoryState";
    template<typename Self = MemoriesHistoryState>
    static constexpr auto fields()
    {
        return FieldTable{
            field("items", &Self::items),
            field("nextCursor", &Self::nextCursor),
            field("loadingMore", &Self::loadingMore),
        };
    }
    friend bool operator==(const MemoriesHistoryState &, const MemoriesHistoryState &) = default;
};

struct OnboardingState {
    bool completed = false;
    std::optional<QString> forUserId; // the user the flag belongs to

    static constexpr std::string_view kRecordName = "OnboardingState";
    template<typename Self = OnboardingState>
    static constexpr auto fields()
    {
        return FieldTable{
            field("completed", &Self::completed),
            field("forUserId", &Self::forUserId),
        };
    }
    friend bool operator==(const OnboardingState &, const OnboardingState &) = default;
};

// The find bar of one screen.
struct InScreenFindState {
    bool isOpen = false;
    QString query;
    qint64 currentMatchIndex = 0;
    qint64 matchCount = 0;

    static constexpr std::string_view kRecordName = "InScreenFindState";
    template<typename Self = InScreenFindState>
    static constexpr auto fields()
    {
        return FieldTable{
            field("isOpen", &Self::isOpen),
            field("query", &Self::query),
            field("currentMatchIndex", &Self::currentMatchIndex),
            field("matchCount", &Self::matchCount),
        };
    }
    friend bool operator==(const InScreenFindState &, const InScreenFindState &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::GoalCelebration);
MODELS_DECLARE_RECORD(models::MemoriesHistoryState);
MODELS_DECLARE_RECORD(models::OnboardingState);
MODELS_DECLARE_RECORD(models::InScreenFindState);

namespace models {

// The texts of a delete confirmation for one kind of item.
struct DeleteConfirmCopy {
    QString title;
    QString message;

    friend bool operator==(const DeleteConfirmCopy &, const DeleteConfirmCopy &) = default;
};
// "DeleteConfirmCopy(title / message)".
QString toString(const DeleteConfirmCopy &copy);
std::size_t qHash(const DeleteConfirmCopy &copy, std::size_t seed = 0);

// The Google Calendar connection as the calendar shows it.
struct GoogleSyncStatus {
    GoogleSyncState state = GoogleSyncState::notConnected;
    std::optional<QString> message; // given with needsReauth

    friend bool operator==(const GoogleSyncStatus &, const GoogleSyncStatus &) = default;
};
// "GoogleSyncStatus(GoogleSyncState.needsReauth, message)".
QString toString(const GoogleSyncStatus &status);
std::size_t qHash(const GoogleSyncStatus &status, std::size_t seed = 0);

// A date chosen for the quick-add line.
struct QuickAddDateSlot {
    // A wall-clock reading in the user's zone; only its day counts while hasTime is false.
    std::optional<LocalDateTime> dateTime;
    bool hasTime = false;   // false when only a day was chosen
    bool isDefault = false; // the screen's default rather than a choice
    // The slot as it was before the typed title was parsed, so that removing the parsed words
    // restores it.
    std::shared_ptr<const QuickAddDateSlot> beforeNlp;

    // No date, no time, not the default.
    static const QuickAddDateSlot &empty();

    // The earlier slot is compared by value, so a parsed date and the same date typed by hand
    // are different slots.
    friend bool operator==(const QuickAddDateSlot &a, const QuickAddDateSlot &b);
};
// "QuickAddDateSlot(dateTime, hasTime: false, isDefault: false, beforeNlp: null)".
QString toString(const QuickAddDateSlot &slot);
std::size_t qHash(const QuickAddDateSlot &slot, std::size_t seed = 0);

} // namespace models
