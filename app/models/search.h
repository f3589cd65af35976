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
    static constexpr auto fields()
    {
        using R = SearchResult;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("entityType", &R::entityType, kRequired),
            field("name", &R::name, kRequired),
            field("subtitle", &R::subtitle),
            field("dueDate", &R::dueDate),
            field("hasDueTime", &R::hasDueTime),
            field("priority", &R::priority),
            field("completedAt", &R::completedAt),
            field("archived", &R::archived),
            field("matchedAlias", &R::matchedAlias),
        };
    }
    friend bool operator==(const SearchResult &, const SearchResult &) = default;
};

struct SearchResponse {
    QList<SearchResult> results; // an unreadable result is dropped, not the whole reply
    QString query;
    bool degraded = false; // the search ran in a reduced form

    static constexpr std::string_view kRecordName = "SearchResponse";
    static constexpr auto fields()
    {
        using R = SearchResponse;
        return std::tuple{
            field("results", &R::results, kRequired | kSkipBadElements),
            field("query", &R::query, kRequired),
            field("degraded", &R::degraded),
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
    static constexpr auto fields()
    {
        using R = HybridSearchResult;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("entityType", &R::entityType, kRequired),
            field("title", &R::title, kRequired),
            field("subtitle", &R::subtitle),
            field("dueDate", &R::dueDate),
            field("hasDueTime", &R::hasDueTime),
            field("priority", &R::priority),
            field("completedAt", &R::completedAt),
            field("archived", &R::archived),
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
    static constexpr auto fields()
    {
        using R = HybridSearchResponse;
        return std::tuple{
            field("results", &R::results, kRequired | kSkipBadElements),
            field("query", &R::query, kRequired),
            field("strategy", &R::strategy, kRequired),
            field("totalKeywordMatches", &R::totalKeywordMatches, kRequired),
            field("totalSemanticMatches", &R::totalSemanticMatches, kRequired),
            field("degraded", &R::degraded),
        };
    }
    friend bool operator==(const HybridSearchResponse &, const HybridSearchResponse &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::SearchResult);
MODELS_DECLARE_RECORD(models::SearchResponse);
MODELS_DECLARE_RECORD(models::HybridSearchResult);
MODELS_DECLARE_RECORD(models::HybridSearchResponse);
