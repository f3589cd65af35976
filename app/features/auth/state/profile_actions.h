#pragma once
// What the profile screen writes: each operation sends "/users/me" and hands the user record the
// server returns to the authentication state, so every view of the user follows at once.

#include "toolkit/state/state.h"

#include <functional>

#include <QCoroTask>
#include <QString>

namespace auth {

struct ProfileActionsState final {
    friend bool operator==(const ProfileActionsState &, const ProfileActionsState &) = default;
};

// Holds nothing; throws what the repository throws.
class ProfileActions final : public toolkit::state::Notifier<ProfileActionsState> {
public:
    [[nodiscard]] QCoro::Task<> updateDisplayName(QString name);
    // The empty text removes the photo.
    [[nodiscard]] QCoro::Task<> updateAvatarUrl(QString url);
    [[nodiscard]] QCoro::Task<> refreshCurrentUser();
    // The reply is not read: the caller refreshes the user afterwards.
    [[nodiscard]] QCoro::Task<> changeEmail(QString newEmail, QString password);

protected:
    ProfileActionsState build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<ProfileActions> profileActionsProvider;

// The "Your activity" card's all-time counts.
struct ActivityCounts final {
    qint64 tasksCreated = 0;
    qint64 tasksCompleted = 0;
    qint64 notesCreated = 0;
    friend bool operator==(const ActivityCounts &, const ActivityCounts &) = default;
};

// The all-time counts come from the statistics, which sit above this feature and set the source
// at start-up: how to read the counts while watching them, and how to load them again. Without
// a source the counts are 0.
struct ActivityCountsSource {
    std::function<toolkit::state::AsyncValue<ActivityCounts>(const toolkit::state::Ref &)> watchCounts;
    std::function<void(toolkit::state::Container &)> reload;
};
void setActivityCountsSource(ActivityCountsSource source);
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<ActivityCounts>> activityCountsProvider;
void reloadActivityCounts(toolkit::state::Container &container);
// How many knowledge entries the user has, for the card. The knowledge feature, which sits above
// this one, holds the entries and sets the source at start-up: how to read the count while
// watching the entries, and how to load them again. Without a source the count is 0.
struct KnowledgeCountSource {
    std::function<toolkit::state::AsyncValue<qint64>(const toolkit::state::Ref &)> watchCount;
    std::function<void(toolkit::state::Container &)> reload;
};
void setKnowledgeCountSource(std::function<toolkit::state::AsyncValue<qint64>(const toolkit::state::Ref &)> watchCount,
                             std::function<void(toolkit::state::Container &)> reload);
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<qint64>> knowledgeCountProvider;
void reloadKnowledgeCount(toolkit::state::Container &container);

} // namespace auth
