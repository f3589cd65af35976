/*
 * Defines eight knowledge categories, each with a value name and a matching second text.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Also stored by its value name in the "knowledge_category" preference.
enum class KnowledgeCategory {
    // Declaration order sets the underlying values, but the preference holds the name, so
    // reordering leaves stored choices readable.
    personal,
    preferences,
    work,
    people,
    projects,
    interests,
    schedule,
    context
};

template<>
struct EnumTraits<KnowledgeCategory> {
    static constexpr std::string_view kName = "KnowledgeCategory";
    // The first text is what the preference stores; changing it orphans saved values even if the
    // enumerator and the second text stay the same.
    static constexpr std::array entries = {
        EnumEntry{KnowledgeCategory::personal, "personal", "personal"},
        EnumEntry{KnowledgeCategory::preferences, "preferences", "preferences"},
        EnumEntry{KnowledgeCategory::work, "work", "work"},
        EnumEntry{KnowledgeCategory::people, "people", "people"},
        EnumEntry{KnowledgeCategory::projects, "projects", "projects"},
        EnumEntry{KnowledgeCategory::interests, "interests", "interests"},
        EnumEntry{KnowledgeCategory::schedule, "schedule", "schedule"},
        EnumEntry{KnowledgeCategory::context, "context", "context"}};
};

} // namespace models
