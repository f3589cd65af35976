#pragma once
// The readers of the link records, with the rules the field tables do not hold: keys that must
// be present even when null, the two relationship states, and the verdicts the client itself
// sends ("confirmed", "rejected"; "neutral" reads as none).

#include "app/models/enums/edge_source_kind.h"
#include "app/models/enums/edge_tier.h"
#include "app/models/link.h"

#include <QStringList>

namespace links {

using toolkit::json::Json;

// Throws RecordReadError "<record>: missing keys: a, b" naming every key absent from the object;
// a null value counts as present.
void checkRequiredKeys(const Json &object, std::string_view record, const QStringList &keys);
// "established" or "inferred"; anything else: "Unknown relationship state: <value>".
[[nodiscard]] QString readRelationshipState(const QString &value);
// "structural", "manual" or "system"; anything else: "Unknown edge source kind: <value>".
[[nodiscard]] models::EdgeSourceKind readEdgeSourceKind(const QString &value);
// "primary", "secondary" or "weak"; anything else: "Unknown edge tier: <value>".
[[nodiscard]] models::EdgeTier readEdgeTier(const QString &value);
// None, "confirmed" or "rejected"; "neutral" gives none; anything else: "Unknown feedback
// verdict: <value>".
[[nodiscard]] std::optional<QString> readFeedbackVerdict(const std::optional<QString> &value);

[[nodiscard]] models::LinkedEntity linkedEntityFromJson(const Json &object);
[[nodiscard]] models::Backlink backlinkFromJson(const Json &object);

struct EntityLinksPage {
    QList<models::LinkedEntity> links;
    bool hasMore = false;
    friend bool operator==(const EntityLinksPage &, const EntityLinksPage &) = default;
};
[[nodiscard]] EntityLinksPage linksPageFromJson(const Json &reply);
[[nodiscard]] QList<models::LinkedEntity> linkedEntitiesFromJson(const Json &reply);
[[nodiscard]] QList<models::Backlink> backlinksFromJson(const Json &reply);
// The feedback call's reply: "relationship_state" and "verdict" each null or a known value
// (an echoed "neutral" too: the server took it), "applied" a boolean. Nothing of it is kept.
void checkRelationshipFeedbackResult(const Json &reply);
// The reply's "count": a number, not null, cut to a whole number.
[[nodiscard]] qint64 suggestionsCountFromJson(const Json &reply);

} // namespace links
