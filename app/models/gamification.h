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
    template<typename Self = Achievement>
    static constexpr auto fields()
    {
        return FieldTable{
            field("key", &Self::key, kRequired),
            field("name", &Self::name, kRequired),
            field("description", &Self::description, kRequired),
            field("category", &Self::category, kRequired),
            field("icon", &Self::icon, kRequired),
            field("earned", &Self::earned, kRequired),
            field("earnedAt", &Self::earnedAt),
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
    template<typename Self = GamificationStats>
    static constexpr auto fields()
    {
        return FieldTable{
            field("currentStreak", &Self::currentStreak, kRequired),
            field("tasksCompleted", &Self::tasksCompleted, kRequired),
            field("onTimeRate", &Self::onTimeRate, kRequired),
            field("achievementsEarned", &Self::achievementsEarned, kRequired),
            field("achievementsTotal", &Self::achievementsTotal, kRequired),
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
    template<typename Self = GamificationProgress>
    static constexpr auto fields()
    {
        return FieldTable{
            field("totalXp", &Self::totalXp, kRequired),
            field("level", &Self::level, kRequired),
            field("levelName", &Self::levelName, kRequired),
            field("xpForCurrentLevel", &Self::xpForCurrentLevel, kRequired),
            field("xpForNextLevel", &Self::xpForNextLevel),
            field("xpProgressInLevel", &Self::xpProgressInLevel, kRequired),
            field("achievements", &Self::achievements, kRequired),
            field("stats", &Self::stats, kRequired),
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
    template<typename Self = XpAwardResult>
    static constexpr auto fields()
    {
        return FieldTable{
            field("xpEarned", &Self::xpEarned, kRequired),
            field("totalXp", &Self::totalXp, kRequired),
            field("level", &Self::level, kRequired),
            field("levelName", &Self::levelName, kRequired),
            field("leveledUp", &Self::leveledUp, kRequired),
            field("newAchievements", &Self::newAchievements, kRequired),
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
