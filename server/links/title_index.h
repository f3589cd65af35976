#pragma once
// The titles a user's texts can name: every task, note, person, organization, project, area,
// goal and habit title of four or more characters, as word hashes by their first word (one-word
// titles) or their first two, so one pass over a text's words finds every title it names
// without trying every title that merely starts with a common word. Each user's is read once
// from the search index and then kept up by the index's own upkeep, so a write never reads the
// whole account.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace server {

class Database;

class TitleIndex final {
public:
    struct Named final {
        std::string kind;
        std::string entityId;
    };

    // The item's title from now on (a folded title, "launch plan"); one under four characters
    // names nothing.
    void keep(std::string_view kind, std::string_view entityId, std::string_view foldedTitle);
    void drop(std::string_view kind, std::string_view entityId);
    // The folded title kept for the item, if any.
    [[nodiscard]] const std::string *titleOf(std::string_view kind, std::string_view entityId) const;

    // Each item whose title the lines name as whole words, once, in the order the text names
    // them.
    [[nodiscard]] std::vector<Named> named(const std::vector<std::string> &lines) const;

    [[nodiscard]] std::size_t size() const { return m_titles.size(); }

private:
    struct Title final {
        std::string folded;
        std::vector<std::uint64_t> words;
        std::uint64_t lead = 0;
    };
    // By "<kind>\n<id>"; node-based, so the keys' addresses hold while they stay.
    std::unordered_map<std::string, Title> m_titles;
    std::unordered_map<std::uint64_t, std::vector<const std::string *>> m_byLead;
};

// The user's title index inside a transaction of the store (which every write and the upkeep
// hold): read from the search index at the first need, then kept up.
[[nodiscard]] const TitleIndex &titleIndexOf(Database &database, const std::string &userId);

// Reads the user's index ahead of the first write that needs it; its own transaction.
void warmTitleIndex(Database &database, const std::string &userId);

} // namespace server
