#pragma once
// What the link upkeep and the learner read of an item: its text line by line, mentions kept as
// item links "[@name](kind:id)", and its sentences.

#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

// The title, then the body's lines (a task's description, a note's document or text). Empty
// when the user has no such item.
[[nodiscard]] std::vector<std::string> itemTextLines(Database &database, const std::string &userId,
                                                     std::string_view kind, const std::string &id);

struct ItemMention final {
    std::string kind;
    std::string id;
    std::string snippet; // the sentence that holds it, links written as their names
};

// Every item link of the lines, once per item (the first sentence that names it).
[[nodiscard]] std::vector<ItemMention> itemMentions(const std::vector<std::string> &lines);

// The line with each item link written as its name ("@" dropped).
[[nodiscard]] std::string plainLine(std::string_view line);

// The sentences of a line ("." "!" "?" followed by a space or the end close one), trimmed.
[[nodiscard]] std::vector<std::string_view> sentencesOf(std::string_view line);

} // namespace server
