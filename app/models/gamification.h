#pragma once
// Experience points, levels and achievements, and the award a completion or check-in earns.

#include "app/models/record.h"

namespace models {

struct Achievement {
    QString key; // stable identifier
    QString name;
    QString description;
    QString category;
    QString icon; // an icon name; unknown names show the star
    bool earned = false;
    std::optional<Timestamp> earnedAt;

    static constexpr std::string_view kRecordName = "Achievement";
    static constexpr auto fields()
    {
        using R = Achievement;
        return std::tuple{
            field("key", &R::key, kRequired),
            field("name", &R::name, kRequired),
            field("description", &R::description, kRequired),
            field("category", &R::category, kRequired),
            field("icon", &R::icon, kRequired),
            field("earned", &R::earned, kRequired),
            field("earnedAt", &R::earnedAt),
        };
    }
    friend bool operator==(const Achievement &, const Achievement &) = default;
};

struct GamificationStats {
    qint64 currentStreak = 0;
    qint64 tasksCompleted = 0;
    double onTimeRate = 0; // the server's rate, stored as sent
    qint64 achievementsEarned = 0;
    qint64 achievementsTotal = 0;

    static constexpr std::string_view kRecordName = "GamificationStats";
    static constexpr auto fields()
    {
        using R = GamificationStats;
        return std::tuple{
            field("currentStreak", &R::currentStreak, kRequired),
            field("tasksCompleted", &R::tasksCompleted, kRequired),
            field("onTimeRate", &R::onTimeRate, kRequired),
            field("achievementsEarned", &R::achievementsEarned, kRequired),
            field("achievementsTotal", &R::achievementsTotal, kRequired),
        };
    }
    friend bool operator==(const GamificationStats &, const GamificationStats &) = default;
};

struct GamificationProgress {
    qint64 totalXp = 0;
    qint64 level = 0;
    QString levelName;
    qint64 xpForCurrentLevel = 0;   // points at which the current level began
    std::optional<qint64> xpForNextLevel; // none at the top level
    qint64 xpProgressInLevel = 0;
    QList<Achievement> achievements;
    GamificationStats stats;

    static constexpr std::string_view kRecordName = "GamificationProgress";
    static constexpr auto fields()
    {
        using R = GamificationProgress;
        return std::tuple{
            field("totalXp", &R::totalXp, kRequired),
            field("level", &R::level, kRequired),
            field("levelName", &R::levelName, kRequired),
            field("xpForCurrentLevel", &R::xpForCurrentLevel, kRequired),
            field("xpForNextLevel", &R::xpForNextLevel),
            field("xpProgressInLevel", &R::xpProgressInLevel, kRequired),
            field("achievements", &R::achievements, kRequired),
            field("stats", &R::stats, kRequired),
        };
    }
    friend bool operator==(const GamificationProgress &, const GamificationProgress &) = default;
};

struct XpAwardResult {
    qint64 xpEarned = 0;
    qint64 totalXp = 0;
    qint64 level = 0;
    QString levelName;
    bool leveledUp = false;
    QList<Achievement> newAchievements;

    static constexpr std::string_view kRecordName = "XpAwardResult";
    static constexpr auto fields()
    {
        using R = XpAwardResult;
        return std::tuple{
            field("xpEarned", &R::xpEarned, kRequired),
            field("totalXp", &R::totalXp, kRequired),
            field("level", &R::level, kRequired),
            field("levelName", &R::levelName, kRequired),
            field("leveledUp", &R::leveledUp, kRequired),
            field("newAchievements", &R::newAchievements, kRequired),
        };
    }
    friend bool operator==(const XpAwardResult &, const XpAwardResult &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Achievement);
MODELS_DECLARE_RECORD(models::GamificationStats);
MODELS_DECLARE_RECORD(models::GamificationProgress);
MODELS_DECLARE_RECORD(models::XpAwardResult);

namespace models {

// The award in the reply of a task or goal completion, under "gamification". A value that is
// missing or not an object means no award; so does one that fails to read (logged), since the
// completion itself has already succeeded.
[[nodiscard]] std::optional<XpAwardResult> xpAwardOf(const Json &completionReply);

} // namespace models
