/*
 * Takes labels from the shared kind table; only the exact, case-sensitive "organization" bypasses
 * it, and just for the short form.
 */
#include "app/components/quick_find/state/entity_kinds.h"

#include "app/components/entities/state/entity_kinds.h"

namespace quick_find {

QString entityKindLabel(const QString &kind)
{
    return entities::entityKindSingularLabel(kind).value_or(QStringLiteral("Link"));
}

QString entityKindShortLabel(const QString &kind)
{
    if (kind == QLatin1String("organization"))
        return QStringLiteral("Org");
    return entityKindLabel(kind);
}

} // namespace quick_find
