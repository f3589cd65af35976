#pragma once
// Replies of the keyword search and of the combined keyword and semantic search: items of any
// kind with the little a result row shows.

#include "app/models/record.h"

namespace models {

struct SearchResult {
    QString id;
    QString entityType; // "task", "note", ...
    QString name;
    std::optional<QString> subtitle;
    std::optional<Timestamp> dueDate; // tasks only
    bool hasDueTime = false;
    std::optional<QString> priority; // the task priority's wire name, as plain text
    std::optional<Timestamp> completedAt;
    bool archived = false;
    std::optional<QString> matchedAlias; // the alias the item matched through

    static constexpr std::string_view kRecordName = "SearchResult";
    template<typename Self = SearchResult>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("entityType", &Self::entityType, kRequired),
            field("name", &Self::name, kRequired),
            field("subtitle", &Self::subtitle),
            field("dueDate", &Self::dueDate),
            field("hasDueTime", &Self::hasDueTime),
            field("priority", &Self::priority),
            field("completedAt", &Self::completedAt),
            field("archived", &Self::archived),
            field("matchedAlias", &Self::matchedAlias),
        };
    }
    friend bool operator==(const SearchResult &, const SearchResult &) = default;
};

struct SearchResponse {
    QList<SearchResult> results; // an unreadable result is dropped, not the whole reply
    QString query;
    bool degraded = false; // the search ran in a reduced form

    static constexpr std::string_view kRecordName = "SearchResponse";
    template<typename Self = SearchResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            field("results", &Self::results, kRequired | kSkipBadElements),
            field("query", &Self::query, kRequired),
            field("degraded", &Self::degraded),
        };
    }
    friend bool operator==(const SearchResponse &, const SearchResponse &) = default;
};

// Says `title` where SearchResult says `name`.
struct HybridSearchResult {
    QString id;
    QString entityType;
    QString title;
    std::optional<QString> subtitle;
    std::optional<Timestamp> dueDate;
    bool hasDueTime = false;
    std::optional<QString> priority;
    std::optional<Timestamp> completedAt;
    bool archived = false;

    static constexpr std::string_view kRecordName = "HybridSearchResult";
    template<typename Self = HybridSearchResult>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("entityType", &Self::entityType, kRequired),
            field("title", &Self::title, kRequired),
            field("subtitle", &Self::subtitle),
            field("dueDate", &Self::dueDate),
            field("hasDueTime", &Self::hasDueTime),
            field("priority", &Self::priority),
            field("completedAt", &Self::completedAt),
            field("archived", &Self::archived),
        };
    }
    friend bool operator==(const HybridSearchResult &, const HybridSearchResult &) = default;
};

struct HybridSearchResponse {
    QList<HybridSearchResult> results; // an unreadable result is dropped, not the whole reply
    QString query;
    QString strategy; // as the server names it
    qint64 totalKeywordMatches = 0;
    qint64 totalSemanticMatches = 0;
    bool degraded = false;

    static constexpr std::string_view kRecordName = "HybridSearchResponse";
    template<typename Self = HybridSearchResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            field("results", &Self::results, kRequired | kSkipBadElements),
            field("query", &Self::query, kRequired),
            field("strategy", &Self::strategy, kRequired),
            field("totalKeywordMatches", &Self::totalKeywordMatches, kRequired),
            field("totalSemanticMatches", &Self::totalSemanticMatches, kRequired),
            field("degraded", &Self::degraded),
        };
    }
    friend bool operator==(const HybridSearchResponse &, const HybridSearchResponse &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::SearchResult);
MODELS_DECLARE_RECORD(models::SearchResponse);
MODELS_DECLARE_RECORD(models::HybridSearchResult);
MODELS_DECLARE_RECORD(models::HybridSearchResponse);
