/*
 * Serves the two failures of readRows: a reply that is no list throws and ends the read, a bad row
 * is logged and the loop goes on.
 */
#include "app/models/rows.h"

#include "toolkit/log/log.h"

namespace models::detail {

void failNotList(const QString &source, const Json &value)
{
    // The two-argument arg fills both places in one pass, so a percent sign inside source is left
    // alone.
    throw RecordReadError(QStringLiteral("%1: expected a list, got %2")
                              .arg(source, toolkit::json::typeName(value)));
}

void logSkippedRow(const QString &source, const QString &error)
{
    appLog(QLatin1Char('[') + source + QStringLiteral("] Skipping undecodable row: ") + error);
}

} // namespace models::detail
