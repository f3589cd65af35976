#pragma once
// The knowledge base's rows: entries about the user and the changes proposed to them, as the
// routes answer them, and the writes that review, pin and clear them.

#include "toolkit/json/json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

using toolkit::json::Json;

class Database;
class WriteScope;

// The eight categories in their order, with the summary's labels.
inline constexpr std::array<std::string_view, 8> kKnowledgeCategories = {
    "personal", "preferences", "work", "people", "projects", "interests", "schedule", "context"};
[[nodiscard]] bool isKnowledgeCategory(std::string_view category);

[[nodiscard]] std::optional<Json> findKnowledgeEntity(Database &database, const std::string &userId,
                                                      const std::string &id);
[[nodiscard]] Json knowledgeEntities(Database &database, const std::string &userId);
[[nodiscard]] Json pendingPatches(Database &database, const std::string &userId);
[[nodiscard]] std::int64_t pendingPatchCount(Database &database, const std::string &userId);
// {"summary", "core_facts"}: per category the three most mentioned entries, and the pinned ones.
[[nodiscard]] Json profileSummary(Database &database, const std::string &userId);

struct NewEntity final {
    std::string category;
    std::string entityType = "fact";
    std::string subject;
    std::string content;
    Json attributes = Json::object();
    double confidence = 1;
    std::int64_t mentionCount = 1;
    bool pinned = false;
};
// Inserts the entry (its category checked by the caller) and answers its id.
std::string insertKnowledgeEntity(WriteScope &write, const NewEntity &entity);

struct NewPatch final {
    std::string operation;
    std::optional<std::string> entityId;
    Json proposedContent = Json::object();
    std::string description;
    double confidence = 0;
    std::string status = "pending";
};
// Inserts the proposal unless the same one was made before (any status); answers its id then.
std::optional<std::string> proposePatch(WriteScope &write, const NewPatch &patch);

} // namespace server
