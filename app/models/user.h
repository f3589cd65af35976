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
    template<typename Self = User>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("email", &Self::email, kRequired),
            field("displayName", &Self::displayName, kRequired),
            field("avatarUrl", &Self::avatarUrl),
            field("timezone", &Self::timezone, kRequired),
            field("emailVerified", &Self::emailVerified),
            field("hasPassword", &Self::hasPassword),
            field("aiIncludeTasks", &Self::aiIncludeTasks),
            field("aiIncludeNotes", &Self::aiIncludeNotes),
            field("aiIncludeKnowledge", &Self::aiIncludeKnowledge),
            field("aiIncludePeople", &Self::aiIncludePeople),
            field("aiIncludeCalendar", &Self::aiIncludeCalendar),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("lastLoginAt", &Self::lastLoginAt),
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
    template<typename Self = SessionSummary>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("userAgent", &Self::userAgent),
            field("ipAddress", &Self::ipAddress),
            field("createdAt", &Self::createdAt, kRequired),
            field("lastUsedAt", &Self::lastUsedAt),
            field("expiresAt", &Self::expiresAt, kRequired),
            field("isCurrent", &Self::isCurrent),
        };
    }
    friend bool operator==(const SessionSummary &, const SessionSummary &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::User);
MODELS_DECLARE_RECORD(models::SessionSummary);
