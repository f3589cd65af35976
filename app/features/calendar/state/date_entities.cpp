#include "app/features/calendar/state/date_entities.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/state/entity_route.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/local_date.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <array>
#include <stdexcept>

namespace calendar {

namespace {

namespace ts = toolkit::state;

constexpr std::array<QStringView, 7> kKindOrder = {u"task",         u"task_completed", u"note",   u"person",
                                                   u"organization", u"project",        u"area"};

int deviceOffsetNow()
{
    return toolkit::time::clock().now().toLocal().offsetMinutes();
}

qsizetype kindRank(const QString &kind)
{
    for (std::size_t i = 0; i < kKindOrder.size(); ++i)
        if (kKindOrder[i] == kind)
            return qsizetype(i);
    return qsizetype(kKindOrder.size());
}

} // namespace

int dateTzOffsetMinutes(const QString &date)
{
    const std::optional<toolkit::time::LocalDate> day = toolkit::time::LocalDate::parse(date);
    const services::TimezoneService &zones = services::TimezoneService::instance();
    if (!day || !zones.isInitialized())
        return deviceOffsetNow();
    QTimeZone zone;
    try {
        zone = zones.location();
    } catch (const std::exception &) {
        return deviceOffsetNow();
    }
    if (!zone.isValid())
        return deviceOffsetNow();
    return QDateTime(QDate(day->year(), day->month(), day->day()), QTime(12, 0), zone).offsetFromUtc() / 60;
}

QList<QPair<QString, QString>> dateEntitiesQuery(int offsetMinutes)
{
    if (offsetMinutes == 0)
        return {};
    return {{QStringLiteral("tz_offset_minutes"), QString::number(offsetMinutes)},
            {QStringLiteral("tz_offset_hours"), QString::number(offsetMinutes / 60)}};
}

std::optional<QString> dateEntitiesPath(const QString &date)
{
    if (!toolkit::time::LocalDate::parse(date))
        return std::nullopt;
    return QStringLiteral("/dates/") + QString::fromLatin1(QUrl::toPercentEncoding(date)) +
           QStringLiteral("/entities");
}

QCoro::Task<DateEntitiesResponse> DateRepository::entitiesForDate(QString date)
{
    const std::optional<QString> path = dateEntitiesPath(date);
    if (!path)
        throw std::invalid_argument("DateRepository.entitiesForDate: not a date");
    api::RequestOptions options;
    options.queryParameters = dateEntitiesQuery(dateTzOffsetMinutes(date));
    auto call = api::guardApi(m_client->get(*path, std::move(options)));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReply<DateEntitiesResponse>(reply.data, QStringLiteral("DateRepository.entitiesForDate"));
}

QList<DateEntityGroup> groupDateEntities(const QList<DateEntity> &entities)
{
    QList<DateEntityGroup> groups;
    for (const DateEntity &entity : entities) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const DateEntityGroup &g) { return g.kind == entity.entityType; });
        if (group == groups.end())
            groups.append({entity.entityType, {entity}});
        else
            group->entities.append(entity);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DateEntityGroup &a, const DateEntityGroup &b) {
        return kindRank(a.kind) < kindRank(b.kind);
    });
    return groups;
}

QString dateSectionTitle(const QString &kind)
{
    if (kind == u"task")
        return QStringLiteral("Tasks created");
    if (kind == u"task_completed")
        return QStringLiteral("Tasks completed");
    if (kindRank(kind) < qsizetype(kKindOrder.size()))
        return entities::entityKindPluralLabel(kind);
    return kind;
}

char32_t dateSectionIcon(const QString &kind)
{
    if (kind == u"task")
        return 0xE05B;
    if (kind == u"task_completed")
        return 0xE159;
    if (kind == u"note")
        return 0xF230;
    if (kind == u"person")
        return 0xE497;
    if (kindRank(kind) < qsizetype(kKindOrder.size()))
        return entities::entityKindIcon(kind);
    return 0xE380;
}

std::optional<QString> dateEntityRoute(const DateEntity &entity)
{
    const QString kind = entity.entityType == u"task_completed" ? QStringLiteral("task") : entity.entityType;
    return entities::entityRoutePath(kind, entity.entityId);
}

const ts::ComputedUnit<std::shared_ptr<DateRepository>> dateRepositoryProvider(
    QStringLiteral("dateRepositoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return std::make_shared<DateRepository>(ref.watch(api::apiClientProvider)); });

const ts::AsyncFamily<DateEntitiesResponse, QString> dateEntitiesProvider{
    QStringLiteral("dateEntitiesProvider"),
    [](ts::Ref ref, const QString &date) { return ref.watch(dateRepositoryProvider)->entitiesForDate(date); }};

} // namespace calendar
