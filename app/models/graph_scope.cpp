/*
 * Prints and hashes a graph scope from the same two values its equality compares.
 */
#include "app/models/graph_scope.h"

#include <QHash>

namespace models {

QString toString(const GraphScope &scope)
{
    return QStringLiteral("GraphScope(") + scope.focusEntityKey().value_or(QStringLiteral("null"))
           + QStringLiteral(", ") + enumPrinted(scope.density()) + QLatin1Char(')');
}

std::size_t qHash(const GraphScope &scope, std::size_t seed)
{
    const auto &key = scope.focusEntityKey();
    // has_value is mixed in so that no focus and an empty key can hash differently.
    return qHashMulti(seed, key.has_value(), key.value_or(QString()), int(scope.density()));
}

} // namespace models
