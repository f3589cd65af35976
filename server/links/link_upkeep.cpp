/*
 * Keeps the links table in step with what tasks and notes say. A saved text goes through
 * keepLinksOf, which first matches the stored mention links to the item links in the text, then
 * offers suggestions for titles that appear in it as plain words. TitleIndex does that title
 * search by comparing word hashes, so a text is walked once and not once per title. dropLinksOf
 * and restoreMentionsOf handle an item that goes away or returns. Rows that already fit are left
 * alone, and the others are changed one at a time and reported to the write scope.
 */
#include "server/links/link_upkeep.h"

#include "server/http/write_scope.h"
#include "server/links/item_kinds.h"
#include "server/links/link_text.h"
#include "server/store/database.h"
#include "server/search/search_text.h"
#include "server/store/record_values.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace server {

namespace {

// std::hash need not give the same values in another run of the program, so these hashes belong in
// memory only and must not be stored.
std::uint64_t wordHash(std::string_view word)
{
    return std::hash<std::string_view>()(word);
}

// The key a title is filed under: its first word alone, or its first two. The first hash is
// multiplied before the second is added, so the order of the words counts.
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
        // Skips the empty piece that a leading or doubled space would leave.
        if (end > start)
            out.push_back(wordHash(folded.substr(start, end - start)));
        start = end + 1;
    }
}

} // namespace

// Expects a title folded the same way as the text in named, or the hashes will not meet. Titles of
// fewer than four characters are left out, as they would turn up in too many texts: "Ann" is not
// indexed, "Anna" is.
void TitleIndex::add(std::int64_t item, std::string_view foldedTitle)
{
    if (codePointCount(foldedTitle) < 4)
        return;
    // The hashes of all titles lie in one vector, and a title keeps only its start and count. "buy
    // milk today" adds three hashes, is filed under "buy milk" and has count 3.
    const std::size_t first = m_words.size();
    appendWordHashes(foldedTitle, m_words);
    const std::size_t count = m_words.size() - first;
    if (count == 0)
        return;
    const std::uint64_t key = leadKey(m_words[first], count > 1 ? &m_words[first + 1] : nullptr);
    m_lead.emplace_back(key, std::uint32_t(m_titles.size()));
    m_titles.push_back({std::uint32_t(first), std::uint32_t(count), item});
    // The new entry went to the end of m_lead, so named has to sort again before its binary
    // search.
    m_sorted = false;
}

// Adds to what the index holds without clearing it; loading twice would file the titles twice. The
// list of kinds repeats the one in item_kinds.cpp and has to grow with it.
void TitleIndex::load(Database &database, const std::string &userId)
{
    // The kinds a link can name; tags are no items of their own here.
    Statement query(database, "SELECT item, folded_name FROM search_items WHERE user_id = ? AND kind IN "
                              "('task', 'note', 'person', 'organization', 'project', 'area', 'goal', 'habit')");
    query.bind(1, userId);
    m_titles.reserve(4096);
    while (query.step())
        add(query.int64(0), query.text(1));
}

// Gives the items whose whole title stands in one line as consecutive words, once per title, in
// the order the text first names them. It sorts on first use, so it is not const.
std::vector<std::int64_t> TitleIndex::named(const std::vector<std::string> &lines)
{
    if (!m_sorted) {
        std::sort(m_lead.begin(), m_lead.end());
        m_sorted = true;
    }
    std::vector<std::int64_t> found;
    std::vector<bool> seen(m_titles.size(), false);
    std::vector<std::uint64_t> words;
    const auto tryTitles = [&](std::uint64_t key, std::size_t at) {
        // Entries sort by key, then by title position; pairing the key with 0 lands on the first
        // title filed under it.
        auto it = std::lower_bound(m_lead.begin(), m_lead.end(), std::pair<std::uint64_t, std::uint32_t>{key, 0});
        for (; it != m_lead.end() && it->first == key; ++it) {
            const Title &title = m_titles[it->second];
            // The length test also keeps the reads of words[at + k] below within the line.
            if (seen[it->second] || at + title.count > words.size())
                continue;
            bool all = true;
            // Starts at the third word, because the key stands for the first two. The second is
            // compared below all the same, since different pairs of words can share a key.
            for (std::uint32_t k = 2; k < title.count && all; ++k)
                all = words[at + k] == m_words[title.first + k];
            if (all && (title.count < 2 || words[at + 1] == m_words[title.first + 1])) {
                seen[it->second] = true;
                found.push_back(title.item);
            }
        }
    };
    for (const std::string &line : lines) {
        // Started afresh per line, so a title is not found across a line break.
        words.clear();
        // plainLine leaves the names of item links in and takes their ids out, so a linked name
        // can match a title but an id cannot.
        appendWordHashes(foldedWords(plainLine(line)), words);
        for (std::size_t at = 0; at < words.size(); ++at) {
            // Two lookups per word, for titles of one word and for longer ones. "Anna Smith" in a
            // text therefore finds both a title "Anna" and a title "Anna Smith".
            tryTitles(words[at], at);
            if (at + 1 < words.size())
                tryTitles(leadKey(words[at], &words[at + 1]), at);
        }
    }
    return found;
}

namespace {

// Counts the items a text names, including those already suggested or settled, and not only the
// rows added.
constexpr std::size_t kMostSuggestions = 20;

// Brings the item's own mention links in line with its text. If it linked A and B and now links B
// and C, the row to A is deleted, the one to B keeps its id and the one to C is inserted. With no
// lines, all of them go.
void keepMentionLinks(WriteScope &write, std::string_view kind, const std::string &id,
                      const std::vector<std::string> &lines)
{
    Database &database = write.database();
    const std::string &userId = write.userId();
    std::vector<ItemMention> mentions;
    // Leaves out a link to the item itself and links to items the user does not have or that are
    // hidden, so no row is made for them.
    for (ItemMention &mention : itemMentions(lines))
        if (!(mention.kind == kind && mention.id == id)
            && itemTitle(database, userId, mention.kind, mention.id))
            mentions.push_back(std::move(mention));

    // Limited to the rows this function makes; a link made by hand to the same target is neither
    // changed nor removed.
    Statement existing(database, "SELECT id, target_type, target_id, COALESCE(snippet, '') FROM links "
                                 "WHERE user_id = ? AND source_type = ? AND source_id = ? "
                                 "AND source_kind = 'system' AND relation_type = 'references'");
    existing.bind(1, userId).bind(2, kind).bind(3, id);
    std::vector<std::pair<std::string, bool>> stale; // id, still named (its snippet may move)
    std::set<std::pair<std::string, std::string>> kept;
    while (existing.step()) {
        const std::pair<std::string, std::string> target{existing.text(1), existing.text(2)};
        bool named = false;
        for (const ItemMention &mention : mentions)
            if (mention.kind == target.first && mention.id == target.second) {
                named = true;
                kept.insert(target);
                // Saving a text whose sentence did not change writes nothing and reports nothing.
                if (mention.snippet != existing.text(3)) {
                    Statement update(database, "UPDATE links SET snippet = ? WHERE user_id = ? AND id = ?");
                    update.bind(1, mention.snippet).bind(2, userId).bind(3, existing.text(0)).run();
                    write.changed("links", existing.text(0));
                }
            }
        if (!named)
            stale.emplace_back(existing.text(0), false);
    }
    // Deleted only now, after the select over the same table has run to its end.
    for (const auto &[linkId, named] : stale) {
        Statement remove(database, "DELETE FROM links WHERE user_id = ? AND id = ?");
        remove.bind(1, userId).bind(2, linkId).run();
        write.removed("links", linkId);
    }
    for (const ItemMention &mention : mentions) {
        if (kept.count({mention.kind, mention.id}))
            continue;
        const std::string linkId = newId();
        Statement insert(database, "INSERT INTO links (user_id, id, source_type, source_id, target_type, "
                                   "target_id, link_type, relation_type, source_kind, relationship_state, "
                                   "snippet, weight, created_at) VALUES (?, ?, ?, ?, ?, ?, 'references', "
                                   "'references', 'system', 'established', ?, 1, ?)");
        insert.bind(1, userId).bind(2, linkId).bind(3, kind).bind(4, id).bind(5, mention.kind)
            .bind(6, mention.id).bind(7, mention.snippet).bind(8, write.now()).run();
        write.changed("links", linkId);
    }
}

// Whether the pair has an established link, or a suggestion the user turned down: one look each
// way, so both use the source index.
bool pairSettled(Database &database, const std::string &userId, std::string_view kind,
                 const std::string &id, const std::string &otherKind, const std::string &otherId)
{
    const auto settled = [&](std::string_view fromKind, const std::string &from, std::string_view toKind,
                             const std::string &to) {
        Statement query(database, "SELECT 1 FROM links WHERE user_id = ? AND source_type = ? AND source_id = ? "
                                  "AND target_type = ? AND target_id = ? AND "
                                  "(relationship_state = 'established' OR feedback_verdict = 'rejected') LIMIT 1");
        query.bind(1, userId).bind(2, fromKind).bind(3, from).bind(4, toKind).bind(5, to);
        return query.step();
    };
    // The second look is made only when the first finds nothing.
    return settled(kind, id, otherKind, otherId) || settled(otherKind, otherId, kind, id);
}

// Works like keepMentionLinks, but for titles named in plain words: open starts as the suggestions
// stored now, loses those the text still names, and what remains in it is deleted.
void keepSuggestions(WriteScope &write, std::string_view kind, const std::string &id,
                     const std::vector<std::string> &lines)
{
    Database &database = write.database();
    const std::string &userId = write.userId();
    std::map<std::pair<std::string, std::string>, std::string> open; // target → link id
    {
        // Suggestions with a verdict are not read, so this function never deletes them. A rejected
        // one stays as the record that keeps pairSettled from letting it be offered again.
        Statement query(database, "SELECT id, target_type, target_id FROM links WHERE user_id = ? AND "
                                  "source_type = ? AND source_id = ? AND relationship_state = 'inferred' "
                                  "AND feedback_verdict IS NULL");
        query.bind(1, userId).bind(2, kind).bind(3, id);
        while (query.step())
            open[{query.text(1), query.text(2)}] = query.text(0);
    }
    TitleIndex index;
    // An empty text names nothing: every open suggestion goes, without reading the titles.
    if (!lines.empty())
        index.load(database, userId);
    std::size_t kept = 0;
    for (const std::int64_t item : index.named(lines)) {
        // The index knows only item numbers; the kind, id and title come from here. An item
        // without a row is passed over.
        Statement row(database, "SELECT kind, entity_id, name FROM search_items WHERE item = ?");
        row.bind(1, item);
        if (!row.step())
            continue;
        const std::string otherKind = row.text(0);
        const std::string otherId = row.text(1);
        const std::string otherTitle = row.text(2);
        // A text often contains its own title. This stands before the count, so it takes none of
        // the places.
        if (otherKind == kind && otherId == id)
            continue;
        // A text naming many items (many share a title) suggests the first few it names.
        if (kept == kMostSuggestions)
            break;
        // Counted before the checks below: if a text names 25 other items and 5 of the first 20
        // are settled, at most 15 are suggested. An open suggestion past the 20th stays in open
        // and is deleted.
        ++kept;
        const auto known = open.find({otherKind, otherId});
        if (known != open.end()) {
            // Taken out of open, the row is kept as it is. Should the pair have gained an
            // established link meanwhile, the query for open suggestions in link_routes.cpp hides
            // the row.
            open.erase(known);
            continue;
        }
        if (pairSettled(database, userId, kind, id, otherKind, otherId))
            continue;
        const std::string linkId = newId();
        Statement insert(database, "INSERT INTO links (user_id, id, source_type, source_id, target_type, "
                                   "target_id, link_type, source_kind, relationship_state, explanation, "
                                   "weight, created_at) VALUES (?, ?, ?, ?, ?, ?, 'similar_to', 'system', "
                                   "'inferred', ?, 0.5, ?)");
        insert.bind(1, userId).bind(2, linkId).bind(3, kind).bind(4, id).bind(5, otherKind).bind(6, otherId)
            .bind(7, "Mentions \"" + otherTitle + "\"").bind(8, write.now()).run();
        write.changed("links", linkId);
    }
    // What the text no longer names.
    for (const auto &[target, linkId] : open) {
        Statement remove(database, "DELETE FROM links WHERE user_id = ? AND id = ?");
        remove.bind(1, userId).bind(2, linkId).run();
        write.removed("links", linkId);
    }
}

} // namespace

// Acts on tasks and notes only, and does nothing for other keys. The lines must be the item's
// whole text, since links to what they do not name are removed.
void keepLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId,
                 const std::vector<std::string> &lines)
{
    const ItemKind *kind = itemKindOfKey(entityKey);
    if (!kind || (kind->kind != "task" && kind->kind != "note"))
        return;
    const std::string id(entityId);
    // An emptied text lets go of what it named itself; links made by hand and what other items
    // say of it stay.
    keepMentionLinks(write, kind->kind, id, lines);
    // Has to come second: an item just linked by a mention then counts as settled and is not
    // suggested as well.
    keepSuggestions(write, kind->kind, id, lines);
}

// Deletes the links at both ends of an item that is gone, whoever made them.
void dropLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId)
{
    const ItemKind *kind = itemKindOfKey(entityKey);
    if (!kind)
        return;
    Database &database = write.database();
    // An item whose row is kept, hidden, for its revival (a deleted note or person) keeps its
    // links: no reader shows them while it is gone, and they are there again when it comes back
    // under its id.
    if (!kind->shown.empty()) {
        // The shown part begins with " AND", so a 1 goes in front. For a note the test reads NOT
        // (1 AND deleted_at IS NULL), which holds only for a row marked as deleted. Without such a
        // row the links go.
        Statement kept(database, "SELECT 1 FROM " + std::string(kind->table)
                                     + " WHERE user_id = ? AND id = ? AND NOT (1" + std::string(kind->shown) + ")");
        kept.bind(1, write.userId()).bind(2, entityId);
        if (kept.step())
            return;
    }
    Statement query(database, "SELECT id FROM links WHERE user_id = ?1 AND ((source_type = ?2 AND source_id = ?3) "
                              "OR (target_type = ?2 AND target_id = ?3))");
    query.bind(1, write.userId()).bind(2, kind->kind).bind(3, entityId);
    // The ids are gathered first, as each deletion has to be reported by its id and the select
    // should be done before its table changes.
    std::vector<std::string> ids;
    while (query.step())
        ids.push_back(query.text(0));
    for (const std::string &linkId : ids) {
        Statement remove(database, "DELETE FROM links WHERE user_id = ? AND id = ?");
        remove.bind(1, write.userId()).bind(2, linkId).run();
        write.removed("links", linkId);
    }
}

// Brings back the mention links that other tasks and notes have to this item, for when it is there
// again after dropLinksOf removed them. Suggestions are not rebuilt here.
void restoreMentionsOf(WriteScope &write, std::string_view entityKey, std::string_view entityId)
{
    const ItemKind *kind = itemKindOfKey(entityKey);
    if (!kind)
        return;
    Database &database = write.database();
    const std::string &userId = write.userId();
    // A mention holds the id in the text ("(kind:id)", or the document's chip): the id narrows
    // the texts to read, and each is kept again as a save of it would.
    const std::string pattern = "%" + std::string(entityId) + "%";
    // Filled completely before any link is written. The LIKE match only picks candidates; whether
    // a text really links the item is decided by keepMentionLinks.
    std::vector<std::pair<std::string, std::string>> sources; // kind, id
    Statement tasks(database, "SELECT id FROM tasks WHERE user_id = ?1 AND (title LIKE ?2 OR description LIKE ?2)");
    tasks.bind(1, userId).bind(2, pattern);
    while (tasks.step())
        sources.emplace_back("task", tasks.text(0));
    Statement notes(database, "SELECT id FROM notes WHERE user_id = ?1 AND deleted_at IS NULL AND "
                              "(title LIKE ?2 OR content LIKE ?2 OR content_delta LIKE ?2)");
    notes.bind(1, userId).bind(2, pattern);
    while (notes.step())
        sources.emplace_back("note", notes.text(0));
    // The item's own text is left out. The others are handled whole, so their remaining mention
    // links are brought up to date as well.
    for (const auto &[sourceKind, sourceId] : sources)
        if (!(sourceKind == kind->kind && sourceId == entityId))
            keepMentionLinks(write, sourceKind, sourceId, itemTextLines(database, userId, sourceKind, sourceId));
}

} // namespace server
