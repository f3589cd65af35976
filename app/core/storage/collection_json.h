#pragma once
// Reading and building collection objects in linear time. An ordered JSON object looks each new
// member up by a linear scan, so a collection of 10,000 records built member by member costs
// 50 million key comparisons; these keep an index of the top-level members instead.

#include "toolkit/json/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace storage {

using toolkit::json::Json;

// A JSON object under construction whose top-level member names are indexed; a repeated name
// replaces the earlier member in its place.
class CollectionBuilder final {
public:
    // The slot of the member, added at the end when new.
    Json &slot(const std::string &name);
    void set(const std::string &name, Json value) { slot(name) = std::move(value); }
    [[nodiscard]] Json take();

private:
    std::vector<std::pair<std::string, Json>> m_members;
    std::unordered_map<std::string, std::size_t> m_index;
};

// Copies of the members' values in order; large collections are copied on several threads.
[[nodiscard]] QList<Json> copyMembers(const Json &collection);

// The text of a collection, one member a line: readers can then cut it at line ends and read the
// pieces in parallel. Still one JSON object.
[[nodiscard]] QByteArray dumpCollection(const Json &collection);

// Parses text that must be a JSON object; on failure gives none and the reason.
[[nodiscard]] std::optional<Json> parseCollection(const QByteArray &text, QString *error);

} // namespace storage
