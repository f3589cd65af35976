/*
 * Defines the gamification records and extracts the award from a completion reply.
 */
#include "app/models/gamification.h"

#include "toolkit/log/log.h"

MODELS_DEFINE_RECORD(models::Achievement);
MODELS_DEFINE_RECORD(models::GamificationStats);
MODELS_DEFINE_RECORD(models::GamificationProgress);
MODELS_DEFINE_RECORD(models::XpAwardResult);

namespace models {

std::optional<XpAwardResult> xpAwardOf(const Json &completionReply)
{
    if (!completionReply.is_object())
        return std::nullopt;
    const auto it = completionReply.find("gamification");
    if (it == completionReply.end() || !it->is_object())
        return std::nullopt;
    QString error;
    // The reason for a failed read goes only to the log; the caller gets the same empty result as
    // for a reply without an award.
    auto award = tryFromJson<XpAwardResult>(*it, &error);
    if (!award)
        appLog(QStringLiteral("[XpAwardResult] Dropping unreadable award: ") + error);
    return award;
}

} // namespace models
