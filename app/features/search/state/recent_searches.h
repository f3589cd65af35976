#pragma once
// The signed-in user's last queries, newest first, kept on this device only under a key of
// their own. Store failures are logged and never shown; the list in memory stays usable.

#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace search {

inline constexpr int kRecentSearchesKept = 6;
// Where an older version kept one list for everybody.
inline constexpr const char *kSharedRecentSearchesKey = "search_recent_queries";

class RecentSearchesNotifier final : public toolkit::state::Notifier<QStringList> {
public:
    // Moves the shared list to the user's key when that holds nothing, then shows the user's.
    void load(const QString &userId);
    // Trimmed, first, without its case-insensitive equals, at most six kept.
    void add(const QString &query);
    void clear();

protected:
    QStringList build() override;

private:
    [[nodiscard]] std::optional<QString> key() const;
    [[nodiscard]] toolkit::prefs::PreferenceStore &store() const;
};

extern const toolkit::state::NotifierUnit<RecentSearchesNotifier> recentSearchesProvider;

// "search_recent_queries_" and the signed-in user's id; none while nobody is signed in.
[[nodiscard]] std::optional<QString> recentSearchesKey(const toolkit::state::Ref &ref);

// The store the list is kept in: the default profile unless a test gives its own.
extern const toolkit::state::ComputedUnit<toolkit::prefs::PreferenceStore *> recentSearchesStoreProvider;

} // namespace search
