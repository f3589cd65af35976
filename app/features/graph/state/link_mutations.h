#pragma once
// The writes of links: a new link (shown at once at the top of its source's links, taken back
// from both items' pages when the server refuses it, kept when the offline queue took it), the
// removal of one, and the verdict on a suggested one. Each refreshes every unit that shows links
// of either item, then the graph.

#include "app/features/links/links_module.h"
#include "app/models/enums/relationship_verdict.h"
#include "app/models/link.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <optional>

namespace graph {

// What a verdict is about: the link and its two ends, with the other item's title.
struct FeedbackTarget {
    QString linkId;
    QString sourceType;
    QString sourceId;
    QString targetType;
    QString targetId;
    QString title;
};

// The provisional row's ids start with this until the stored link replaces it.
inline constexpr QStringView kOptimisticLinkPrefix = u"optimistic-";
[[nodiscard]] bool isOptimisticLink(const QString &linkId);

// The provisional row of a new link at the top of its source's links.
[[nodiscard]] models::LinkedEntity optimisticLinkRow(const QString &id, const models::CreateLinkRequest &request,
                                                     const QString &title);

class LinkMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The stored link; none when the offline queue took it (the provisional row stays until the
    // next refresh). A refusal is thrown after the row left both pages.
    QCoro::Task<std::optional<models::EntityLink>> createLink(models::CreateLinkRequest request, QString title);
    // Not optimistic: the row leaves once the server (or the offline queue) has the removal.
    QCoro::Task<> deleteLink(QString linkId, QString type, QString id, QString otherType, QString otherId);
    QCoro::Task<> setRelationshipFeedback(QString linkId, QString sourceId, QString sourceType, QString targetId,
                                          QString targetType, models::RelationshipVerdict verdict);
    QCoro::Task<> sendFeedback(FeedbackTarget target, models::RelationshipVerdict verdict);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<LinkMutations> linkMutationsProvider;

// Suggestions, their counts, links and backlinks of the source then of the target, then the graph.
void refreshLinkUnitsOfBoth(toolkit::state::Container &container, const QString &sourceType, const QString &sourceId,
                            const QString &targetType, const QString &targetId);

} // namespace graph
