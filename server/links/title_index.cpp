/*
 * Finds the item titles a text names by hashing its words and looking up each one- and two-word
 * opening. A user's index is built from the search_items rows at the first need and stays in a map
 * by store and user. Later row changes come through the search indexer's watcher; they touch an
 * index only once it is built, and each leaves a rollback step that puts the previous title back.
 * The mutex covers the map alone, so the content of an index relies on its store's transactions.
 */
#include "server/links/title_index.h"

#include "server/links/item_kinds.h"
#include "server/links/link_text.h"
#include "server/search/search_indexer.h"
#include "server/store/database.h"
#include "server/text/search_text.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace server {

namespace {

std::uint64_t wordHash(std::string_view word)
{
    return std::hash<std::string_view>()(word);
}

// Order counts in a two-word key, as only the first hash is multiplied: "launch plan" and "plan
// launch" land apart. Unsigned overflow just wraps. Without a second word the key is the bare word
// hash.
std::uint64_t leadKey(std::uint64_t first, const std::uint64_t *second)
{
    return second ? first * 0x9E3779B97F4A7C15ULL + *second + 1 : first;
}

// The hashes of the words of folded text (words joined by single spaces).
void appendWordHashes(std::string_view folded, std::vector<std::uint64_t> &out)
{
    std::size_t start = 0;
    while (start < folded.size()) {
        std::size_t end = folded.find(' ', start);
        if (end == std::string_view::npos)
            end = folded.size();
        // An empty stretch between two spaces adds no word. "launch plan" is cut at 0..6 and
        // 7..11, then start is 12 and the loop ends.
        if (end > start)
            out.push_back(wordHash(folded.substr(start, end - start)));
        start = end + 1;
    }
}

// The kind must hold no newline, since eachNamed splits the key at the first one; the id may.
std::string titleKey(std::string_view kind, std::string_view entityId)
{
    std::string key;
    key.reserve(kind.size() + 1 + entityId.size());
    key.append(kind).append(1, '\n').append(entityId);
    return key;
}

} // namespace

void TitleIndex::drop(std::string_view kind, std::string_view entityId)
{
    const auto found = m_titles.find(titleKey(kind, entityId));
    if (found == m_titles.end())
        return;
    const auto lead = m_byLead.find(found->second.lead);
    if (lead != m_byLead.end()) {
        // Matches by address, not by text, and must run before the title is erased, or the lead
        // list would keep a pointer to a freed key.
        std::erase(lead->second, &found->first);
        if (lead->second.empty())
            m_byLead.erase(lead);
    }
    m_titles.erase(found);
}

void TitleIndex::keep(std::string_view kind, std::string_view entityId, const Text &text)
{
    if (const std::optional<Text> kept = titleOf(kind, entityId); kept && *kept == text)
        return;
    // The old title goes first because emplace would leave an existing entry as it is; a title
    // that became too short thus also disappears.
    drop(kind, entityId);
    // Counts code points, not bytes, so a three-letter word with accents stays out even when its
    // UTF-8 is longer.
    if (codePointCount(text.folded) < 4)
        return;
    Title title;
    appendWordHashes(text.folded, title.words);
    if (title.words.empty())
        return;
    title.text = text;
    // "launch plan draft" is filed under "launch" and "plan"; its third word is compared only in
    // eachNamed.
    title.lead = leadKey(title.words[0], title.words.size() > 1 ? &title.words[1] : nullptr);
    const auto [at, added] = m_titles.emplace(titleKey(kind, entityId), std::move(title));
    // Points at the key inside the map's node, not at the temporary string passed to emplace.
    m_byLead[at->second.lead].push_back(&at->first);
}

std::optional<TitleIndex::Text> TitleIndex::titleOf(std::string_view kind, std::string_view entityId) const
{
    const auto found = m_titles.find(titleKey(kind, entityId));
    if (found == m_titles.end())
        return std::nullopt;
    return found->second.text;
}

void TitleIndex::eachNamed(const std::vector<std::string> &lines,
                           const std::function<bool(const Named &)> &visit) const
{
    // Holds key addresses, so two items with the same title are both visited, but each just once
    // across all lines.
    std::unordered_set<const std::string *> seen;
    std::vector<std::uint64_t> words;
    // False once `visit` wants no more.
    const auto tryTitles = [&](std::uint64_t key, std::size_t at) {
        const auto candidates = m_byLead.find(key);
        if (candidates == m_byLead.end())
            return true;
        for (const std::string *key : candidates->second) {
            const Title &title = m_titles.find(*key)->second;
            // A title must fit in the rest of the line: at word 4 of 5, three words would need 7.
            if (at + title.words.size() > words.size() || seen.count(key))
                continue;
            bool all = true;
            for (std::size_t k = 1; k < title.words.size() && all; ++k)
                all = words[at + k] == title.words[k];
            if (!all)
                continue;
            seen.insert(key);
            const std::string_view whole = *key;
            // The views handed to visit point into the stored key and name, so they last only as
            // long as the title is kept.
            const std::size_t cut = whole.find('\n');
            if (!visit(Named{whole.substr(0, cut), whole.substr(cut + 1), title.text.name}))
                return false;
        }
        return true;
    };
    for (const std::string &line : lines) {
        // Words start afresh on each line, so a title cannot match across a line break.
        words.clear();
        appendWordHashes(foldedWords(plainLine(line)), words);
        for (std::size_t at = 0; at < words.size(); ++at) {
            // At one position a one-word title comes before the longer ones: "launch" is visited
            // before "launch plan".
            if (!tryTitles(words[at], at))
                return;
            if (at + 1 < words.size() && !tryTitles(leadKey(words[at], &words[at + 1]), at))
                return;
        }
    }
}

namespace {

// Every user's index, each used under its store's transactions only; the map itself is shared
// by the stores of one process.
class TitleIndexes final {
public:
    TitleIndexes()
    {
        searchIndexer().watchRows(SearchRowWatcher{
            [this](Database &database, const std::string &userId, std::string_view kind,
                   const std::string &entityId, const std::string &name, const std::string &foldedName) {
                if (itemKindNamed(kind))
                    change(database, userId, kind, entityId, TitleIndex::Text{name, foldedName});
            },
            [this](Database &database, const std::string &userId, std::string_view kind,
                   const std::string &entityId) {
                if (itemKindNamed(kind))
                    change(database, userId, kind, entityId, std::nullopt);
            },
            [this](Database &database) {
                // Forgets the indexes of all users of this store. They are keyed by its address,
                // which a later Database could get again and would then find stale titles.
                const std::lock_guard lock(m_mutex);
                std::erase_if(m_indexes, [&](const auto &entry) { return entry.first.first == &database; });
            },
        });
    }

    TitleIndex &of(Database &database, const std::string &userId)
    {
        if (TitleIndex *index = find(database, userId))
            return *index;
        // Built without holding the mutex, so other stores can reach their indexes during the
        // read.
        auto made = std::make_unique<TitleIndex>();
        std::string kinds;
        for (const ItemKind &kind : itemKinds())
            kinds += (kinds.empty() ? "'" : ", '") + std::string(kind.kind) + "'";
        // The kinds stand in the SQL text because they come from the itemKinds table; the user id
        // is bound.
        Statement query(database, "SELECT kind, entity_id, name, folded_name FROM search_items "
                                  "WHERE user_id = ? AND kind IN (" + kinds + ")");
        query.bind(1, userId);
        while (query.step())
            made->keep(query.text(0), query.text(1), TitleIndex::Text{query.text(2), query.text(3)});
        const std::lock_guard lock(m_mutex);
        // If an entry appeared meanwhile, try_emplace keeps it and the new one is discarded.
        return *m_indexes.try_emplace({&database, userId}, std::move(made)).first->second;
    }

private:
    TitleIndex *find(Database &database, const std::string &userId)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_indexes.find({&database, userId});
        return found == m_indexes.end() ? nullptr : found->second.get();
    }

    // Inside the write that changed the row: applied at once, and taken back if it rolls back.
    void change(Database &database, const std::string &userId, std::string_view kind,
                const std::string &entityId, const std::optional<TitleIndex::Text> &title)
    {
        TitleIndex *index = find(database, userId);
        // Nothing to update yet: the first build reads the rows as they stand then.
        if (!index)
            return;
        std::optional<TitleIndex::Text> previous = index->titleOf(kind, entityId);
        if (previous == title)
            return;
        set(*index, kind, entityId, title);
        // The step looks the index up again instead of keeping a pointer, as the store's indexes
        // may have been erased by then. The kind is copied to a string because its view may not
        // live that long.
        database.onRollback([this, &database, userId, kind = std::string(kind), entityId,
                             previous = std::move(previous)] {
            if (TitleIndex *now = find(database, userId))
                set(*now, kind, entityId, previous);
        });
    }

    static void set(TitleIndex &index, std::string_view kind, const std::string &entityId,
                    const std::optional<TitleIndex::Text> &title)
    {
        if (title)
            index.keep(kind, entityId, *title);
        else
            index.drop(kind, entityId);
    }

    std::mutex m_mutex;
    std::map<std::pair<const Database *, std::string>, std::unique_ptr<TitleIndex>> m_indexes;
};

TitleIndexes &titleIndexes()
{
    // Never destroyed: writes on other threads may still reach it while the process ends.
    static TitleIndexes *const made = new TitleIndexes;
    return *made;
}

} // namespace

const TitleIndex &titleIndexOf(Database &database, const std::string &userId)
{
    return titleIndexes().of(database, userId);
}

void warmTitleIndex(Database &database, const std::string &userId)
{
    // The result is dropped on purpose; the index stays in the map for the next caller.
    database.transaction([&] { (void)titleIndexes().of(database, userId); });
}

} // namespace server
