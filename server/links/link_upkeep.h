#pragma once
// The links the server keeps itself: on every write of a task or a note, its mention links
// (established, "references") follow the item links in its text, and its suggestions (inferred,
// "similar_to") the titles of other items its text names (title_index.h); a removed item takes
// its links along, and a revived one is named again by the texts that mention it.

#include "server/context/write_effects.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;
class WriteScope;

// Inside the write that logged the entity key; `lines` are the item's text (itemTextLines).
void keepLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId,
                 const std::vector<std::string> &lines);
void dropLinksOf(WriteScope &write, std::string_view entityKey, std::string_view entityId);
// After the revival of a kept item: the mentions other items' texts make of it, which their saves
// dropped while it was gone, are there again.
void restoreMentionsOf(WriteScope &write, std::string_view entityKey, std::string_view entityId);

// Both of the above after every write: a saved task's or note's links follow its text, a removed
// item's go.
[[nodiscard]] WriteEffect linkUpkeep();

} // namespace server
