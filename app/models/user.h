#pragma once
// The signed-in user and the active sessions of the account.

#include "app/models/record.h"

namespace models {

struct User {
    QString id; // also the scope of the per-user caches and preference keys
    QString email;
    QString displayName;
    std::optional<QString> avatarUrl;
    QString timezone; // the zone name as the server holds it
    bool emailVerified = false;
    bool hasPassword = true;
    // What the assistant may read. Of the five, only people is off when the server is silent.
    bool aiIncludeTasks = true;
    bool aiIncludeNotes = true;
    bool aiIncludeKnowledge = true;
    bool aiIncludePeople = false;
    bool aiIncludeCalendar = true;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> lastLoginAt;

    static constexpr std::string_view kRecordName = "User";
    static constexpr auto fields()
    {
        using R = User;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("email", &R::email, kRequired),
            field("displayName", &R::displayName, kRequired),
            field("avatarUrl", &R::avatarUrl),
            field("timezone", &R::timezone, kRequired),
            field("emailVerified", &R::emailVerified),
            field("hasPassword", &R::hasPassword),
            field("aiIncludeTasks", &R::aiIncludeTasks),
            field("aiIncludeNotes", &R::aiIncludeNotes),
            field("aiIncludeKnowledge", &R::aiIncludeKnowledge),
            field("aiIncludePeople", &R::aiIncludePeople),
            field("aiIncludeCalendar", &R::aiIncludeCalendar),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
            field("lastLoginAt", &R::lastLoginAt),
        };
    }
    friend bool operator==(const User &, const User &) = default;
};

// One active session of the account.
struct SessionSummary {
    QString id;
    std::optional<QString> userAgent; // the client that holds the session
    std::optional<QString> ipAddress;
    Timestamp createdAt;
    std::optional<Timestamp> lastUsedAt;
    Timestamp expiresAt;
    bool isCurrent = false; // the session of this device

    static constexpr std::string_view kRecordName = "SessionSummary";
    static constexpr auto fields()
    {
        using R = SessionSummary;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("userAgent", &R::userAgent),
            field("ipAddress", &R::ipAddress),
            field("createdAt", &R::createdAt, kRequired),
            field("lastUsedAt", &R::lastUsedAt),
            field("expiresAt", &R::expiresAt, kRequired),
            field("isCurrent", &R::isCurrent),
        };
    }
    friend bool operator==(const SessionSummary &, const SessionSummary &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::User);
MODELS_DECLARE_RECORD(models::SessionSummary);
