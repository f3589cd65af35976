/*
 * Builds the text keys under which drafts are stored.
 */
#include "app/components/lifecycle/ui/draft_keeping.h"

#include <QStringList>

namespace lifecycle {

QString draftKeyOf(const std::optional<QString> &id)
{
    return id ? *id : QStringLiteral("new");
}

QString placementDraftKey(const std::optional<QString> &first,
                          const std::optional<QString> &second,
                          const std::optional<QString> &third)
{
    // An absent value keeps its slot, so "a", none and "c" give "a||c", distinct from "a|c|" for
    // "a", "c" and none.
    return QStringList{first.value_or(QString()), second.value_or(QString()),
                       third.value_or(QString())}
        .join(QLatin1Char('|'));
}

} // namespace lifecycle
