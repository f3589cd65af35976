#pragma once
// The links the server keeps itself: on every write of a task or a note, its mention links
// (established, "references") follow the item links in its text, and its suggestions (inferred,
// "similar_to") the titles of other items its text names; a removed item takes its links along, and a revived
// one is named again by the texts that mention it.

#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

namespace server {

class Database;
class WriteScope;

// The user's titles of four or more characters, read from the search index's folded names and
// kept as word hashes by their first word (one-word titles) or their first two words, so one pass
// over a text's words finds every title it names without trying every title that merely starts
// with a common word.
class TitleIndex final {
public:
    struct Title final {
        std::uint32_t first = 0; // into the word hashes
        std::uint32_t count = 0;
        std::int64_t item = 0; // the search index's row, where the id and the title are read
    };
    // A row of the search index by its folded title ("launch plan"); one of four or more
    // characters counts.
    void add(std::int64_t item, std::string_view foldedTitle);
    void load(Database &database, const std::string &userId);
    // The search index rows of each title named as whole words in one of the lines, once, in the
    // order the text names them.
    [[nodiscard]] std::vector<std::int64_t> named(const std::vector<std::string> &lines);

private:
    std::vector<std::uint64_t> m_words;
    std::vector<Title> m_titles;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_lead; // sorted by key
    bool m_sorted = true;
};

// Inside the write that logged the entity key; `lines` are the item's text (itemTextLines).
void keepLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId,
                 const std::vector<std::string> &lines);
void dropLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId);
// After the revival of a kept item: the mentions other items' texts make of it, which their saves
// dropped while it was gone, are there again.
void restoreMentionsOf(WriteScope &write, std::string_view entityKey, std::string_view entityId);

} // namespace server
