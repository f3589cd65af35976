#pragma once
// Saved filters: a set of criteria kept under a name, and the requests that create and change
// them.

#include "app/models/date_range.h"
#include "app/models/record.h"
#include "app/models/enums/completion_status.h"
#include "app/models/enums/due_date_preset.h"

namespace models {

// What a saved filter selects; every criterion is optional.
struct FilterCriteria {
    QList<QString> entityTypes;
    QList<QString> areaIds;
    QList<QString> projectIds;
    QList<QString> tagIds;
    QList<QString> priorities; // priority wire names
    std::optional<DueDatePreset> dueDatePreset;
    std::optional<DateRange> dueDateRange;
    CompletionStatus completionStatus = CompletionStatus::active;
    std::optional<QString> titleContains;

    static constexpr std::string_view kRecordName = "FilterCriteria";
    static constexpr auto fields()
    {
        using R = FilterCriteria;
        return std::tuple{
            field("entityTypes", &R::entityTypes),
            field("areaIds", &R::areaIds),
            field("projectIds", &R::projectIds),
            field("tagIds", &R::tagIds),
            field("priorities", &R::priorities),
            field("dueDatePreset", &R::dueDatePreset),
            field("dueDateRange", &R::dueDateRange),
            field("completionStatus", &R::completionStatus),
            field("titleContains", &R::titleContains),
        };
    }
    friend bool operator==(const FilterCriteria &, const FilterCriteria &) = default;
};

struct PinnedFilter {
    QString id;
    QString name;
    std::optional<QString> color;
    bool isDefault = false;
    FilterCriteria criteria;
    qint64 sortOrder = 0;
    Timestamp createdAt;
    Timestamp updatedAt;

    static constexpr std::string_view kRecordName = "PinnedFilter";
    static constexpr auto fields()
    {
        using R = PinnedFilter;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("isDefault", &R::isDefault),
            field("criteria", &R::criteria, kRequired),
            field("sortOrder", &R::sortOrder),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
        };
    }
    friend bool operator==(const PinnedFilter &, const PinnedFilter &) = default;
};

struct CreatePinnedFilterRequest {
    QString name;
    std::optional<QString> color;
    FilterCriteria criteria;

    static constexpr std::string_view kRecordName = "CreatePinnedFilterRequest";
    static constexpr auto fields()
    {
        using R = CreatePinnedFilterRequest;
        return std::tuple{
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("criteria", &R::criteria, kRequired),
        };
    }
    friend bool operator==(const CreatePinnedFilterRequest &,
                           const CreatePinnedFilterRequest &) = default;
};

struct UpdatePinnedFilterRequest {
    QString name;
    std::optional<QString> color;
    FilterCriteria criteria;
    std::optional<qint64> sortOrder; // order changes go through the reorder call

    static constexpr std::string_view kRecordName = "UpdatePinnedFilterRequest";
    static constexpr auto fields()
    {
        using R = UpdatePinnedFilterRequest;
        return std::tuple{
            field("name", &R::name, kRequired),
            field("color", &R::color, kWhenSet),
            field("criteria", &R::criteria, kRequired),
            field("sortOrder", &R::sortOrder, kNotWritten),
        };
    }
    friend bool operator==(const UpdatePinnedFilterRequest &,
                           const UpdatePinnedFilterRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::FilterCriteria);
MODELS_DECLARE_RECORD(models::PinnedFilter);
MODELS_DECLARE_RECORD(models::CreatePinnedFilterRequest);
MODELS_DECLARE_RECORD(models::UpdatePinnedFilterRequest);
