#include "server/store/record_values.h"

#include "toolkit/time/timestamp.h"

#include <QUuid>

namespace server {

std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string isoTimestamp(std::int64_t ms)
{
    return toolkit::time::Timestamp::fromMicrosecondsSinceEpoch(ms * 1000, true)
        .toIso8601()
        .toStdString();
}

Json isoTimestampOrNull(const std::optional<std::int64_t> &ms)
{
    return ms ? Json(isoTimestamp(*ms)) : Json(nullptr);
}

Json textOrNull(const std::optional<std::string> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

} // namespace server
