#pragma once
// The search index's upkeep: each kind of item registers how its findable row is read, and every
// write's change-log entries refresh those rows inside the write's own transaction.

#include "toolkit/json/json.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using toolkit::json::Json;

class Database;
class Statement;

// "open", "done" (a completed task) or "archived".
inline constexpr std::string_view kOpenState = "open";
inline constexpr std::string_view kDoneState = "done";
inline constexpr std::string_view kArchivedState = "archived";

struct SearchKind final {
    // The change key its writes log ("tasks") and the kind results name ("task").
    std::string entityKey;
    std::string kind;
    // SELECT of the kind's findable rows, ending in a WHERE clause; its columns are user id, id,
    // name, aliases, subtitle, body, state, updated_at, then what `details` reads. The indexer
    // appends "AND <ownerColumn> = ? AND <idColumn> = ?" to read one.
    std::string select;
    std::string ownerColumn;
    std::string idColumn;
    // The kind's own fields of a result ("due_date", "priority" ...) from the columns after the
    // eighth.
    std::function<Json(const Statement &)> details;
    // After one of its rows was indexed: the rows of other kinds that show its name.
    std::function<void(Database &, const std::string &userId, const std::string &id)> shownBy;
};

// The folded words of a user's names and aliases, by length, for typo tolerance.
struct SearchTerms final {
    std::vector<std::vector<std::u32string>> byLength;
    std::vector<std::string> seen; // sorted
    void add(const std::string &folded);
};

// Told of every findable row the index keeps or drops, inside the write that did it (so a copy
// kept in memory follows the index and, through Database::onRollback, its rollbacks), and of a
// rebuild, after which nothing it was told holds.
struct SearchRowWatcher final {
    std::function<void(Database &database, const std::string &userId, std::string_view kind,
                       const std::string &entityId, const std::string &name,
                       const std::string &foldedName)>
        kept;
    std::function<void(Database &database, const std::string &userId, std::string_view kind,
                       const std::string &entityId)>
        dropped;
    std::function<void(Database &database)> rebuilt;
};

class SearchIndexer final {
public:
    // Bumped whenever what a row holds or how text is read changes: start-up then rebuilds.
    static constexpr int kVersion = 3;

    void add(SearchKind kind);
    void watchRows(SearchRowWatcher watcher);
    [[nodiscard]] const SearchKind *kindNamed(std::string_view kind) const;

    // Inside the write's transaction.
    void changed(Database &database, const std::string &userId, std::string_view entityKey,
                 std::string_view entityId);
    void removed(Database &database, const std::string &userId, std::string_view entityKey,
                 std::string_view entityId);

    // Rebuilds the whole index when it was built by another version (or never); logs the count
    // and time.
    void rebuildIfStale(Database &database);
    // Returns the number of rows indexed.
    std::int64_t rebuild(Database &database);

    // Fills `out` with the words of the index (any user, any column) that start with the prefix
    // and returns true, or false when more than `most` do. Read once, then kept up by the writes
    // (a word no row holds any more may stay). Call inside a transaction.
    bool wordsStartingWith(Database &database, const std::string &prefix, std::size_t most,
                           std::vector<std::string> &out);

    // The user's terms, read once and then kept up by the writes. Call inside a transaction.
    [[nodiscard]] std::shared_ptr<const SearchTerms> terms(Database &database,
                                                           const std::string &userId);

private:
    [[nodiscard]] const SearchKind *kindOfKey(std::string_view entityKey) const;
    void index(Database &database, const SearchKind &kind, const std::string &userId,
               const std::string &entityId);
    void noteTerms(Database &database, const std::string &userId, const std::string &name,
                   const std::string &aliases);
    struct RowValuesView final {
        const std::string *name;
        const std::string *aliases;
        const std::string *body;
    };
    void noteWords(Database &database, const RowValuesView &row);
    void tellKept(Database &database, const std::string &userId, std::string_view kind,
                  const std::string &entityId, const std::string &name,
                  const std::string &foldedName);
    void tellDropped(Database &database, const std::string &userId, std::string_view kind,
                     const std::string &entityId);

    std::vector<SearchKind> m_kinds;
    std::mutex m_termsMutex;
    std::map<std::pair<const Database *, std::string>, std::shared_ptr<SearchTerms>> m_terms;
    std::map<const Database *, std::set<std::string>> m_vocabulary; // guarded by m_termsMutex
    std::mutex m_watchersMutex;
    std::vector<SearchRowWatcher> m_watchers; // guarded by m_watchersMutex
};

// The one indexer, with every kind registered.
[[nodiscard]] SearchIndexer &searchIndexer();

// The flag tokens that keep a row's owner, kind and state inside the MATCH: one token for each
// scope a search asks for (its owner, with or without done and archived rows), so that a probe
// filters by one term, and the kind's.
[[nodiscard]] std::string kindToken(std::string_view kind);
[[nodiscard]] std::string scopeToken(std::string_view userId, bool withDone, bool withArchived);
[[nodiscard]] std::string flagsOf(std::string_view userId, std::string_view kind, std::string_view state);

} // namespace server
