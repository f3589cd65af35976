#pragma once
// The titles a user's texts can name: every task, note, person, organization, project, area,
// goal and habit title of four or more characters, as word hashes by their first word (one-word
// titles) or their first two, so one pass over a text's words finds every title it names
// without trying every title that merely starts with a common word. Each user's is read once
// from the search index and then kept up by the index's own upkeep, so a write never reads the
// whole account.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace server {

class Database;

class TitleIndex final {
public:
    // A title as the search index keeps it: as written, and folded ("launch plan").
    struct Text final {
        std::string name;
        std::string folded;
        friend bool operator==(const Text &, const Text &) = default;
    };
    struct Named final {
        std::string_view kind;
        std::string_view entityId;
        std::string_view name;
    };

    // The item's title from now on; one under four characters names nothing.
    void keep(std::string_view kind, std::string_view entityId, const Text &title);
    void drop(std::string_view kind, std::string_view entityId);
    [[nodiscard]] std::optional<Text> titleOf(std::string_view kind, std::string_view entityId) const;

    // Calls `visit` with each item whose title the lines name as whole words, once, in the order
    // the text names them, until it returns false. `visit` changes no title meanwhile.
    void eachNamed(const std::vector<std::string> &lines,
                   const std::function<bool(const Named &)> &visit) const;

private:
    struct Title final {
        Text text;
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
