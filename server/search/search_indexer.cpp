/*
 * Turns stored items into findable rows of search_items and keeps the words of those rows in
 * memory for typo and prefix lookups. A logged change is matched to a registered kind, its row is
 * read again through that kind's SELECT, written under a new lowest number, and then announced to
 * the watchers and the word lists. Item numbers run downwards, so ascending order is newest first.
 * The word lists are loaded on first use, extended by later writes and dropped by a rebuild. Kinds
 * are registered before the shared indexer is handed out, while the watchers and the word lists
 * each have their own mutex.
 */
#include "server/search/search_indexer.h"

#include "server/search/search_kinds.h"
#include "server/store/database.h"
#include "server/text/search_text.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace server {

namespace {

// The order is tied to insertRow, which binds user, kind and id to parameters 2 to 4 and lets
// bindContent fill 5 to 13. A column added here needs a placeholder there and a place in
// bindContent and moveRow.
constexpr const char *kRowColumns =
    "user_id, kind, entity_id, name, aliases, subtitle, body, state, updated_at, details, flags, "
    "folded_name";

// Keeps only ASCII letters and digits, lowercased, so that an id stays a single token inside the
// flags text: "A1-b2" becomes "a1b2".
std::string bareId(std::string_view id)
{
    std::string bare;
    for (const char c : id)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            bare += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return bare;
}

// One findable row as its kind's SELECT reads it.
struct RowValues final {
    std::string userId;
    std::string entityId;
    std::string name;
    std::string aliases;
    std::optional<std::string> subtitle;
    std::string body;
    std::string state;
    std::int64_t updatedAt = 0;
    std::string details;
    std::string foldedName;
};

// Reads columns 0 to 7 by position, so each kind's SELECT must keep that order. A kind without a
// details function stores "{}", which keeps the column valid JSON.
RowValues rowValues(const SearchKind &kind, const Statement &row)
{
    // The initialiser follows the declaration order of RowValues; foldedName is its last field and
    // is filled below, because it is computed from the name just read.
    RowValues values{row.text(0), row.text(1), row.text(2), row.text(3), row.optionalText(4),
                     row.text(5), row.text(6), row.int64(7),
                     kind.details ? toolkit::json::dump(kind.details(row)) : std::string("{}")};
    values.foldedName = foldedWords(values.name);
    return values;
}

// The row's indexed content from `first` on, in the order name, aliases, subtitle, body, state,
// updated_at, details, flags, folded_name.
Statement &bindContent(Statement &statement, int first, const std::string &kind, const RowValues &row)
{
    return statement.bind(first, row.name)
        .bind(first + 1, row.aliases)
        .bind(first + 2, row.subtitle)
        .bind(first + 3, row.body)
        .bind(first + 4, row.state)
        .bind(first + 5, row.updatedAt)
        .bind(first + 6, row.details)
        .bind(first + 7, flagsOf(row.userId, kind, row.state))
        .bind(first + 8, row.foldedName);
}

// Under `item`, or below every row when none is given: the newest row has the lowest number.
void insertRow(Database &database, const std::string &kind, const RowValues &row,
               std::optional<std::int64_t> item = std::nullopt)
{
    // A null item makes COALESCE fall through to the lowest number minus one. In an empty table
    // the inner COALESCE gives 0, so the first row becomes -1. rebuild passes its own numbers
    // instead.
    Statement insert(database, std::string("INSERT INTO search_items (item, ") + kRowColumns
                                   + ") VALUES (COALESCE(?, (SELECT COALESCE(MIN(item), 0) - 1 FROM "
                                     "search_items)), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, item).bind(2, row.userId).bind(3, kind).bind(4, row.entityId);
    bindContent(insert, 5, kind, row).run();
}

// The indexed row rewritten in place under a number below every other; false when the item has
// none yet.
bool moveRow(Database &database, const std::string &kind, const RowValues &row)
{
    // With rows at -1, -2 and -3, rewriting the one at -1 moves it to -4 and leaves a gap, which
    // does no harm as only the order counts. MIN cannot be null here, since a matching row has to
    // exist for the update to touch anything.
    Statement update(database,
                     "UPDATE search_items SET item = (SELECT MIN(item) - 1 FROM search_items), "
                     "name = ?, aliases = ?, subtitle = ?, body = ?, state = ?, updated_at = ?, "
                     "details = ?, flags = ?, folded_name = ? "
                     "WHERE user_id = ? AND kind = ? AND entity_id = ?");
    bindContent(update, 1, kind, row).bind(10, row.userId).bind(11, kind).bind(12, row.entityId).run();
    // Zero changed rows means the item was not indexed yet, which index() answers with an insert.
    return database.changes() > 0;
}

} // namespace

std::string kindToken(std::string_view kind)
{
    // The leading "k" differs from the four scope marks, so a kind's token cannot equal a user's
    // scope token.
    return "k" + bareId(kind);
}

std::string scopeToken(std::string_view userId, bool withDone, bool withArchived)
{
    // "o" open only, "n" not archived, "d" not done, "u" everything.
    const char *mark = withDone ? (withArchived ? "u" : "n") : (withArchived ? "d" : "o");
    return mark + bareId(userId);
}

// Lists each scope in which the row may be found, so a search needs just the one token of its own
// scope. A done task of user "A-1" gets "ktask na1 ua1"; an open one gets all four scopes, an
// archived one "d" and "u". A state outside the three gets the kind token alone and so matches no
// scope.
std::string flagsOf(std::string_view userId, std::string_view kind, std::string_view state)
{
    std::string flags = kindToken(kind);
    for (const bool withDone : {false, true})
        for (const bool withArchived : {false, true})
            if (state == kOpenState || (state == kDoneState && withDone)
                || (state == kArchivedState && withArchived))
                flags += " " + scopeToken(userId, withDone, withArchived);
    return flags;
}

// Keeps `seen` sorted by inserting at the lower bound, which makes the duplicate check a binary
// search and lets the writes offer the same word again and again.
void SearchTerms::add(const std::string &folded)
{
    const auto at = std::lower_bound(seen.begin(), seen.end(), folded);
    if (at != seen.end() && *at == folded)
        return;
    seen.insert(at, folded);
    std::u32string wide = codePoints(folded);
    // The index is the length in code points, not bytes, so a first word of five letters grows the
    // list to six slots and goes into slot 5. Slots between may be empty.
    if (byLength.size() <= wide.size())
        byLength.resize(wide.size() + 1);
    byLength[wide.size()].push_back(std::move(wide));
}

// kindNamed and kindOfKey return pointers into this vector, and adding a kind may move its
// elements. Register every kind before any lookup.
void SearchIndexer::add(SearchKind kind)
{
    m_kinds.push_back(std::move(kind));
}

void SearchIndexer::watchRows(SearchRowWatcher watcher)
{
    const std::lock_guard lock(m_watchersMutex);
    m_watchers.push_back(std::move(watcher));
}

// The watchers run with the mutex held, so one that calls watchRows or causes another row to be
// indexed would lock it a second time. An unset callback is skipped.
void SearchIndexer::tellKept(Database &database, const std::string &userId, std::string_view kind,
                             const std::string &entityId, const std::string &name,
                             const std::string &foldedName)
{
    const std::lock_guard lock(m_watchersMutex);
    for (const SearchRowWatcher &watcher : m_watchers)
        if (watcher.kept)
            watcher.kept(database, userId, kind, entityId, name, foldedName);
}

void SearchIndexer::tellDropped(Database &database, const std::string &userId,
                                std::string_view kind, const std::string &entityId)
{
    const std::lock_guard lock(m_watchersMutex);
    for (const SearchRowWatcher &watcher : m_watchers)
        if (watcher.dropped)
            watcher.dropped(database, userId, kind, entityId);
}

const SearchKind *SearchIndexer::kindNamed(std::string_view kind) const
{
    for (const SearchKind &known : m_kinds)
        if (known.kind == kind)
            return &known;
    return nullptr;
}

// Searches by the key that writes log, where kindNamed searches by the name results carry. Null
// means the entity is not searchable, and changed and removed then do nothing.
const SearchKind *SearchIndexer::kindOfKey(std::string_view entityKey) const
{
    for (const SearchKind &known : m_kinds)
        if (known.entityKey == entityKey)
            return &known;
    return nullptr;
}

// Passes no content along: index() reads the item's present state, so creating, editing and hiding
// an item all take this one path.
void SearchIndexer::changed(Database &database, const std::string &userId,
                            std::string_view entityKey, std::string_view entityId)
{
    if (const SearchKind *kind = kindOfKey(entityKey))
        index(database, *kind, userId, std::string(entityId));
}

// Deletes by key without reading the source row. The watchers are told even when no row was
// indexed, so `dropped` must accept an id it does not know.
void SearchIndexer::removed(Database &database, const std::string &userId,
                            std::string_view entityKey, std::string_view entityId)
{
    const SearchKind *kind = kindOfKey(entityKey);
    if (!kind)
        return;
    Statement remove(database,
                     "DELETE FROM search_items WHERE user_id = ? AND kind = ? AND entity_id = ?");
    remove.bind(1, userId).bind(2, kind->kind).bind(3, entityId).run();
    tellDropped(database, userId, kind->kind, std::string(entityId));
}

// Brings one item's row in line with its source. The owner is part of the lookup, so an id
// belonging to another user reads as gone.
void SearchIndexer::index(Database &database, const SearchKind &kind, const std::string &userId,
                          const std::string &entityId)
{
    // The kind's SELECT must end in a WHERE clause, or the appended AND would not parse.
    Statement row(database, kind.select + " AND " + kind.ownerColumn + " = ? AND " + kind.idColumn
                                + " = ?");
    row.bind(1, userId).bind(2, entityId);
    if (!row.step()) {
        // Gone, or no longer findable (a deleted note).
        Statement remove(database,
                         "DELETE FROM search_items WHERE user_id = ? AND kind = ? AND entity_id = ?");
        remove.bind(1, userId).bind(2, kind.kind).bind(3, entityId).run();
        tellDropped(database, userId, kind.kind, entityId);
        return;
    }
    const RowValues values = rowValues(kind, row);
    // A new row number even when nothing else changed: it marks the row the newest.
    if (!moveRow(database, kind.kind, values))
        insertRow(database, kind.kind, values);
    // Told only after the row is stored, so a watcher that reads the index finds the new content.
    tellKept(database, userId, kind.kind, entityId, values.name, values.foldedName);
    noteTerms(database, userId, values.name, values.aliases);
    noteWords(database, {&values.name, &values.aliases, &values.body});
    if (kind.shownBy)
        kind.shownBy(database, userId, entityId);
}

// Does nothing until terms() has loaded this user's list, since that load reads the stored rows
// anyway. Words are only added: after a rename the old ones stay until a rebuild.
void SearchIndexer::noteTerms(Database &database, const std::string &userId,
                              const std::string &name, const std::string &aliases)
{
    const std::lock_guard lock(m_termsMutex);
    const auto found = m_terms.find({&database, userId});
    if (found == m_terms.end())
        return;
    // In place: searches and writes both run inside the store's transactions, one at a time.
    for (const std::string *text : {&name, &aliases})
        for (const SearchToken &token : searchTokens(*text, TextUse::words))
            found->second->add(token.text);
}

std::shared_ptr<const SearchTerms> SearchIndexer::terms(Database &database,
                                                        const std::string &userId)
{
    {
        // The lock covers just the lookup and is released before the rows are read, so a long
        // first load does not hold up other users of the word lists.
        const std::lock_guard lock(m_termsMutex);
        const auto found = m_terms.find({&database, userId});
        if (found != m_terms.end())
            return found->second;
    }
    auto made = std::make_shared<SearchTerms>();
    // folded_name is already folded and needs only splitting at spaces, while aliases are stored
    // as written and go through searchTokens.
    Statement rows(database, "SELECT folded_name, aliases FROM search_items WHERE user_id = ?");
    rows.bind(1, userId);
    while (rows.step()) {
        const std::string folded = rows.text(0);
        std::size_t from = 0;
        while (from < folded.size()) {
            // Without a further space find gives npos, which min turns into the end of the text.
            // In "red  car" the second space yields an empty piece, which the check below skips.
            const std::size_t space = std::min(folded.find(' ', from), folded.size());
            if (space > from)
                made->add(folded.substr(from, space - from));
            from = space + 1;
        }
        const std::string aliases = rows.text(1);
        if (!aliases.empty())
            for (const SearchToken &token : searchTokens(aliases, TextUse::words))
                made->add(token.text);
    }
    const std::lock_guard lock(m_termsMutex);
    // If another thread stored a list for the same user in the meantime, try_emplace keeps that
    // one and this copy is discarded, so all callers share one list.
    return m_terms.try_emplace({&database, userId}, std::move(made)).first->second;
}

void SearchIndexer::noteWords(Database &database, const RowValuesView &row)
{
    const std::lock_guard lock(m_termsMutex);
    const auto found = m_vocabulary.find(&database);
    if (found == m_vocabulary.end())
        return;
    for (const std::string *text : {row.name, row.aliases, row.body})
        for (const SearchToken &token : searchTokens(*text, TextUse::document))
            found->second.insert(token.text);
}

// Walks the sorted set from the first word not below the prefix until one no longer starts with
// it. An empty prefix matches every word. On false, `out` still holds the first `most` words.
bool SearchIndexer::wordsStartingWith(Database &database, const std::string &prefix,
                                      std::size_t most, std::vector<std::string> &out)
{
    // Held through the first load too, so the vocabulary is read once and noteWords cannot slip a
    // word in between the read and the store.
    const std::lock_guard lock(m_termsMutex);
    auto found = m_vocabulary.find(&database);
    if (found == m_vocabulary.end()) {
        std::set<std::string> words;
        Statement all(database, "SELECT term FROM search_vocabulary");
        while (all.step())
            words.insert(all.text(0));
        found = m_vocabulary.emplace(&database, std::move(words)).first;
    }
    out.clear();
    for (auto it = found->second.lower_bound(prefix);
         it != found->second.end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
        // Tested before the push, so exactly `most` matches still return true: with most = 2,
        // "car" and "card" fit, and a third word "care" makes it false.
        if (out.size() == most)
            return false;
        out.push_back(*it);
    }
    return true;
}

void SearchIndexer::rebuildIfStale(Database &database)
{
    // -1: never built (a new data folder).
    const std::int64_t built = database.transaction([&] {
        Statement version(database, "SELECT version FROM search_index_state");
        return version.step() ? version.int64(0) : std::int64_t(-1);
    });
    // Any difference counts, so a data folder written under a higher version is rebuilt as well.
    if (built == kVersion)
        return;
    QElapsedTimer timer;
    timer.start();
    const std::int64_t count = rebuild(database);
    // A new, empty data folder has nothing worth a line.
    if (built >= 0 || count > 0)
        std::fprintf(stderr, "varnoset-server: search index rebuilt: %lld items in %lld ms\n",
                     static_cast<long long>(count), static_cast<long long>(timer.elapsed()));
}

// Empties and refills the index for all users inside one transaction, with the triggers, rows and
// version changing together. The word lists are dropped only after it.
std::int64_t SearchIndexer::rebuild(Database &database)
{
    const std::int64_t count = database.transaction([&] {
        // Rows go in without their triggers and both indexes are built in one pass after.
        std::vector<std::string> triggers;
        {
            // The SQL is saved because dropping a trigger removes it from sqlite_master. The names
            // are collected first, so that nothing is dropped while the SELECT is still stepping
            // through that table.
            Statement read(database, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                     "AND tbl_name = 'search_items' ORDER BY name");
            std::vector<std::string> names;
            while (read.step()) {
                names.push_back(read.text(0));
                triggers.push_back(read.text(1));
            }
            for (const std::string &name : names)
                database.execute("DROP TRIGGER \"" + name + "\"");
        }
        database.execute("DELETE FROM search_items");
        // Oldest first, so that the newest row gets the lowest number.
        std::vector<std::pair<const SearchKind *, RowValues>> rows;
        // Rows of all kinds are gathered in memory before any is inserted, because the numbering
        // runs across kinds.
        for (const SearchKind &kind : m_kinds) {
            Statement all(database, kind.select);
            while (all.step())
                rows.emplace_back(&kind, rowValues(kind, all));
        }
        // Stable, so rows with equal times keep the order of registration and of their SELECT.
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            return a.second.updatedAt < b.second.updatedAt;
        });
        // Three rows updated at 10, 20 and 30 get -1, -2 and -3, and the next write continues with
        // -4.
        for (std::size_t i = 0; i < rows.size(); ++i)
            insertRow(database, rows[i].first->kind, rows[i].second, -std::int64_t(i + 1));
        // Each index as one segment: a rebuild leaves several, which the next writes would merge
        // in pieces of hundreds of pages each.
        for (const char *index : {"search_words", "search_names", "search_trigrams"})
            for (const char *command : {"rebuild", "optimize"})
                database.execute(std::string("INSERT INTO ") + index + "(" + index + ") VALUES ('"
                                 + command + "')");
        // Put back only after the indexes are built, from the SQL saved above; from here on writes
        // to search_items fire them again.
        for (const std::string &trigger : triggers)
            database.execute(trigger);
        {
            const std::lock_guard lock(m_watchersMutex);
            for (const SearchRowWatcher &watcher : m_watchers)
                if (watcher.rebuilt)
                    watcher.rebuilt(database);
        }
        // Clearing first leaves a single version row, which is what rebuildIfStale reads.
        database.execute("DELETE FROM search_index_state");
        Statement version(database, "INSERT INTO search_index_state (version) VALUES (?)");
        version.bind(1, kVersion).run();
        return std::int64_t(rows.size());
    });
    // Every page of the indexes went into the log: copied into the file now, while nothing
    // waits, instead of by the background checkpoint beside the first requests.
    database.execute("PRAGMA wal_checkpoint(PASSIVE)");
    const std::lock_guard lock(m_termsMutex);
    // The lists may hold words of rows that are gone, so the next call loads them afresh. Lists of
    // other databases stay, and a search still holding a shared pointer keeps its old list alive.
    std::erase_if(m_terms, [&](const auto &entry) { return entry.first.first == &database; });
    m_vocabulary.erase(&database);
    return count;
}

SearchIndexer &searchIndexer()
{
    // Never destroyed: writes on other threads may still reach it while the process ends.
    static SearchIndexer *const indexer = [] {
        // Runs once, and threads arriving meanwhile wait for it, so no caller sees a partly filled
        // list of kinds.
        auto *made = new SearchIndexer;
        registerTaskSearch(*made);
        registerNoteSearch(*made);
        registerAreaAndProjectSearch(*made);
        registerTagSearch(*made);
        registerGoalSearch(*made);
        registerHabitSearch(*made);
        registerPeopleSearch(*made);
        registerOrganizationSearch(*made);
        return made;
    }();
    return *indexer;
}

} // namespace server
