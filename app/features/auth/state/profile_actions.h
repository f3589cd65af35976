#pragma once
// What the profile screen writes: each operation sends "/users/me" and hands the user record the
// server returns to the authentication state, so every view of the user follows at once.

#include "toolkit/state/state.h"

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

// GET "/analytics/stats?range=all"; a reply without the counts fails the unit.
extern const toolkit::state::AsyncUnit<ActivityCounts> allTimeStatsProvider;
// GET "/knowledge/entities": how many the list holds.
extern const toolkit::state::AsyncUnit<qint64> knowledgeEntitiesProvider;

} // namespace auth
