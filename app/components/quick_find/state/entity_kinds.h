#pragma once
// How a quick-find hit names its kind, over the shared kind table (app/components/entities):
// a kind the table lacks reads "Link", and organizations are "Org" where room is short.

#include <QString>

namespace quick_find {

[[nodiscard]] QString entityKindLabel(const QString &kind);
[[nodiscard]] QString entityKindShortLabel(const QString &kind);

} // namespace quick_find
