#pragma once
// The knowledge screens' rules as plain functions: labels, colours, ages, the filter of the
// list, the text of a proposed change, and the stored category filter.

#include "app/models/enums/knowledge_category.h"
#include "app/models/knowledge.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace knowledge {

// "Personal", "Preferences", ... in the enum's order.
[[nodiscard]] QString categoryLabel(models::KnowledgeCategory category);
[[nodiscard]] QList<models::KnowledgeCategory> allCategories();

// Above 0.8 green, from 0.5 amber, else (or not a number) red.
[[nodiscard]] QColor confidenceColor(double confidence);
// The confidence as a whole percentage.
[[nodiscard]] int confidencePercent(double confidence);

// "2y ago", "1mo ago", "3d ago", "5h ago", "12m ago" or "just now" (also for a moment ahead).
[[nodiscard]] QString compactAgeLabel(const toolkit::time::Timestamp &moment, const toolkit::time::Timestamp &now);

// The entries of the category (all when none) whose subject or content holds the trimmed query,
// ignoring case.
[[nodiscard]] QList<models::KnowledgeEntity> filteredEntities(const QList<models::KnowledgeEntity> &entities,
                                                              std::optional<models::KnowledgeCategory> category,
                                                              const QString &query);
// "No knowledge yet", or "No <category> knowledge".
[[nodiscard]] QString emptyListLine(std::optional<models::KnowledgeCategory> category);

// The lines "Type: …", "Category: …", "Subject: …", "Attributes:" with its entries, "Content: …".
[[nodiscard]] QString formatProposedContent(const models::JsonObject &content);

// The entry an update or a delete would change, boxed on its review card so that the person
// knows what they approve: its type, subject and content, found by the patch's entry id in
// `entries` (null while they load). None for other operations or a patch naming no entry.
struct PatchTarget {
    QString label;
    QString text;
};
[[nodiscard]] std::optional<PatchTarget> patchTargetOf(const models::KnowledgePatch &patch,
                                                       const QList<models::KnowledgeEntity> *entries);

struct OperationChip {
    QString label;
    QColor color;
    QString icon; // a Material icon name
};
[[nodiscard]] OperationChip operationChip(const QString &operation);

// The list preference "knowledge_category": a category's wire name selects it; anything else
// (absent, empty, unknown) is all.
inline constexpr char kCategoryPreference[] = "knowledge_category";
[[nodiscard]] std::optional<models::KnowledgeCategory> categoryFilterOf(const std::optional<QString> &stored);

// "Cleared 1 knowledge entry", "Cleared 0 knowledge entries".
[[nodiscard]] QString clearedMessage(qint64 count);

} // namespace knowledge
