/*
 * Defines the knowledge records and turns an entity list reply into entities through the shared
 * readRows, which decides what happens to a bad row.
 */
#include "app/models/knowledge.h"

#include "app/models/rows.h"

MODELS_DEFINE_RECORD(models::KnowledgeEntity);
MODELS_DEFINE_RECORD(models::KnowledgePatch);
MODELS_DEFINE_RECORD(models::PatchStatsResponse);
MODELS_DEFINE_RECORD(models::CoreFact);
MODELS_DEFINE_RECORD(models::ProfileSummaryResponse);

namespace models {

QList<KnowledgeEntity> knowledgeEntitiesFromReply(const Json &reply)
{
    return readRows<KnowledgeEntity>(reply, QStringLiteral("KnowledgeRepository.getEntities"));
}

} // namespace models
