#pragma once
// The page of one date: what was made or completed on a local day, asked of the server with the
// user's offset at noon of that day, and grouped by kind.

#include "app/core/api/http_client.h"
#include "app/models/calendar.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace calendar {

using models::DateEntitiesResponse;
using models::DateEntity;

// The user's offset from UTC at 12:00 of the date, in minutes; the device's offset now when the
// text is no date or the zone is not known.
[[nodiscard]] int dateTzOffsetMinutes(const QString &date);
// "tz_offset_minutes" and "tz_offset_hours" (cut towards zero); none for an offset of 0.
[[nodiscard]] QList<QPair<QString, QString>> dateEntitiesQuery(int offsetMinutes);
// The request path, only for a text that reads as yyyy-MM-dd.
[[nodiscard]] std::optional<QString> dateEntitiesPath(const QString &date);

class DateRepository final {
public:
    explicit DateRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}
    // Throws for a date that is not yyyy-MM-dd, before anything is sent.
    QCoro::Task<DateEntitiesResponse> entitiesForDate(QString date);

private:
    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<DateRepository>> dateRepositoryProvider;
extern const toolkit::state::AsyncFamily<DateEntitiesResponse, QString> dateEntitiesProvider;

struct DateEntityGroup {
    QString kind;
    QList<DateEntity> entities;
};

// Groups in the page's kind order; kinds outside it last, by their first entity.
[[nodiscard]] QList<DateEntityGroup> groupDateEntities(const QList<DateEntity> &entities);
[[nodiscard]] QString dateSectionTitle(const QString &kind);
// The section's icon (a Material Icons code point): its own for tasks created and completed,
// notes and people, the kind's icon for the other known kinds, a generic one otherwise.
[[nodiscard]] char32_t dateSectionIcon(const QString &kind);
// The route of a row's item ("task_completed" counts as "task"); none for a kind without one.
[[nodiscard]] std::optional<QString> dateEntityRoute(const DateEntity &entity);

} // namespace calendar
