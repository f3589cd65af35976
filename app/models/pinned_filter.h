/*
 * Describes a saved filter as plain structs whose fields() tables drive reading, writing, printing
 * and hashing through the record templates. FilterCriteria is the shared part: the stored filter
 * and both requests hold it whole, so changing its table changes the JSON of all three. A member
 * left out of its table would still count in == but would not be read, written, printed or hashed.
 */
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
    // A key that is missing or null leaves the list empty, while one element of the wrong type
    // fails the read of the whole record.
    QList<QString> entityTypes;
    QList<QString> areaIds;
    QList<QString> projectIds;
    QList<QString> tagIds;
    QList<QString> priorities; // priority wire names
    std::optional<DueDatePreset> dueDatePreset;
    std::optional<DateRange> dueDateRange;
    // A missing or null status keeps this default; a text outside the enum's table fails the read,
    // as the field has no fallback.
    CompletionStatus completionStatus = CompletionStatus::active;
    std::optional<QString> titleContains;

    static constexpr std::string_view kRecordName = "FilterCriteria";
    template<typename Self = FilterCriteria>
    static constexpr auto fields()
    {
        // Names become snake_case keys: dueDatePreset travels as due_date_preset. With no flags
        // set, an optional that is none is written as null rather than left out.
        return FieldTable{
            field("entityTypes", &Self::entityTypes),
            field("areaIds", &Self::areaIds),
            field("projectIds", &Self::projectIds),
            field("tagIds", &Self::tagIds),
            field("priorities", &Self::priorities),
            field("dueDatePreset", &Self::dueDatePreset),
            field("dueDateRange", &Self::dueDateRange),
            field("completionStatus", &Self::completionStatus),
            field("titleContains", &Self::titleContains),
        };
    }
    // Lists compare in order, so tagIds of a, b and of b, a make unequal criteria.
    friend bool operator==(const FilterCriteria &, const FilterCriteria &) = default;

    // No list, preset, range or text, and the status active; an empty text is a condition.
    [[nodiscard]] bool isEmpty() const
    {
        // A status other than active is a condition by itself, even with every list empty.
        return entityTypes.isEmpty() && areaIds.isEmpty() && projectIds.isEmpty() && tagIds.isEmpty()
               && priorities.isEmpty() && !dueDatePreset && !dueDateRange
               && completionStatus == CompletionStatus::active && !titleContains;
    }
    [[nodiscard]] bool hasConditions() const { return !isEmpty(); }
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
    template<typename Self = PinnedFilter>
    static constexpr auto fields()
    {
        // The criteria key must be present, but an empty object satisfies it and gives the default
        // criteria.
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("isDefault", &Self::isDefault),
            field("criteria", &Self::criteria, kRequired),
            field("sortOrder", &Self::sortOrder),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
        };
    }
    friend bool operator==(const PinnedFilter &, const PinnedFilter &) = default;
};

struct CreatePinnedFilterRequest {
    QString name;
    std::optional<QString> color;
    FilterCriteria criteria;
    std::optional<QString> id; // client-made, so a queued create is replayed onto one filter

    static constexpr std::string_view kRecordName = "CreatePinnedFilterRequest";
    template<typename Self = CreatePinnedFilterRequest>
    static constexpr auto fields()
    {
        // An id of none leaves its key out, where a color of none goes out as null.
        return FieldTable{
            field("id", &Self::id, kWhenSet),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("criteria", &Self::criteria, kRequired),
        };
    }
    friend bool operator==(const CreatePinnedFilterRequest &,
                           const CreatePinnedFilterRequest &) = default;
};

struct UpdatePinnedFilterRequest {
    QString name;
    std::optional<QString> color; // sent as null when none: "No colour" clears a stored one
    FilterCriteria criteria;
    std::optional<qint64> sortOrder; // order changes go through the reorder call

    static constexpr std::string_view kRecordName = "UpdatePinnedFilterRequest";
    template<typename Self = UpdatePinnedFilterRequest>
    static constexpr auto fields()
    {
        // The flag keeps a set sortOrder out of the JSON only; reading, printing and hashing still
        // cover it.
        return FieldTable{
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("criteria", &Self::criteria, kRequired),
            field("sortOrder", &Self::sortOrder, kNotWritten),
        };
    }
    friend bool operator==(const UpdatePinnedFilterRequest &,
                           const UpdatePinnedFilterRequest &) = default;
};

} // namespace models

// Including files do not instantiate these operations themselves, so each record named here needs
// its MODELS_DEFINE_RECORD in the .cpp, or its callers have nothing to link to.
MODELS_DECLARE_RECORD(models::FilterCriteria);
MODELS_DECLARE_RECORD(models::PinnedFilter);
MODELS_DECLARE_RECORD(models::CreatePinnedFilterRequest);
MODELS_DECLARE_RECORD(models::UpdatePinnedFilterRequest);
