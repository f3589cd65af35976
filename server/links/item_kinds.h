#pragma once
// The kinds of item a link, an alias or a suggestion can name, with where their titles live.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace server {

class Database;

struct ItemKind final {
    std::string_view kind;      // "task": what links and routes name
    std::string_view entityKey; // "tasks": what its writes log
    std::string_view table;
    std::string_view titleColumn;
    std::string_view completed; // an SQL expression over the row
    std::string_view shown;     // " AND ..." that keeps rows no list shows out
};

[[nodiscard]] std::span<const ItemKind> itemKinds();
[[nodiscard]] const ItemKind *itemKindNamed(std::string_view kind);
[[nodiscard]] const ItemKind *itemKindOfKey(std::string_view entityKey);

struct ItemTitle final {
    std::string title;
    bool completed = false;
};

// The item's title when the user has it (and it is shown); none otherwise, also when its table
// is not in this store yet.
[[nodiscard]] std::optional<ItemTitle> itemTitle(Database &database, const std::string &userId,
                                                 std::string_view kind, const std::string &id);

} // namespace server
