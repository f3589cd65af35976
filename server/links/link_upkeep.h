#pragma once
// The links the server keeps itself: on every write of a task or a note, its mention links
// (established, "references") follow the item links in its text, and its suggestions (inferred,
// "similar_to") the titles of other items its text names; a removed item takes its links along.

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

class Database;
class WriteScope;

// The user's titles of four or more characters, by their first word, so one pass over a text's
// words finds every title it names.
class TitleIndex final {
public:
    struct Title final {
        std::vector<QString> words;
        std::string kind;
        std::string id;
        std::string title;
    };
    void add(Title title);
    void load(Database &database, const std::string &userId);
    // Each title named as whole words in one of the lines, once.
    [[nodiscard]] std::vector<const Title *> named(const std::vector<std::string> &lines) const;

private:
    std::vector<Title> m_titles;
    std::unordered_map<QString, std::vector<std::size_t>> m_byFirstWord;
};

// Inside the write that logged the entity key.
void keepLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId);
void dropLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId);

} // namespace server
